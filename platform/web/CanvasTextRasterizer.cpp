// Text in the browser: the page's canvas 2D lays out and draws each text with the device's own fonts,
// so no font files are shipped and every script the phone can show is drawn. Same interface as the
// desktop's SDL_ttf rasteriser (platform/render/TextRasterizer.h): wrapping at spaces and between
// CJK characters, an overlong word broken between characters, shorter lines placed by alignX.
#include "platform/render/TextRasterizer.h"

#include <algorithm>

// platform/web/web_library.js: the page's canvas lays the text out and keeps the layout (width,
// height and line count to out[0..2]); draw copies its coverage, width*height bytes, to dst.
extern "C" {
void dk_web_text_layout(const char* text, int size, int bold, int italic, int wrap, float alignX,
                        float spacing, int* out);
void dk_web_text_draw(unsigned char* dst);
}

namespace dk {

namespace {
bool IsBold(TextStyle style) {
    return style == TextStyle::Bold || style == TextStyle::BoldItalic;
}
bool IsItalic(TextStyle style) {
    return style == TextStyle::Italic || style == TextStyle::BoldItalic;
}

struct LayoutSize {
    int width = 0;
    int height = 0;
    int lines = 0;
};

LayoutSize LayOut(const TextRequest& request) {
    int out[3] = {0, 0, 0};
    dk_web_text_layout(request.text.c_str(), std::max(1, request.pixelSize), IsBold(request.style),
                       IsItalic(request.style), request.wrapWidth, request.alignX, request.lineSpacing, out);
    return {out[0], out[1], out[2]};
}
} // namespace

size_t TextBitmap::InkedPixels() const {
    return static_cast<size_t>(std::count_if(alpha.begin(), alpha.end(), [](uint8_t a) { return a > 0; }));
}

// The browser picks the device's fonts itself: there are no files to find.
FontLibrary::FontLibrary(std::vector<std::string> searchDirs)
    : m_dirs(std::move(searchDirs)), m_chains(kLanguages) {}

const FontChain& FontLibrary::Chain(int language) const {
    return m_chains[static_cast<size_t>(language >= 0 && language < kLanguages ? language : 0)];
}

const char* FontLibrary::ScriptOf(int language) {
    switch (language) {
    case 1:
        return "Hang";
    case 2:
        return "Hira";
    case 3:
    case 9:
        return "Hani";
    case 5:
        return "Cyrl";
    case 11:
        return "Thai";
    case 14:
        return "Deva";
    default:
        return "Latn";
    }
}

TextRasterizer::TextRasterizer(const FontLibrary& fonts) : m_fonts(fonts) {}
TextRasterizer::~TextRasterizer() = default;

void TextRasterizer::Measure(const TextRequest& request, int& width, int& height) {
    const LayoutSize size = LayOut(request);
    width = size.width;
    height = size.height;
}

TextBitmap TextRasterizer::Render(const TextRequest& request) {
    const LayoutSize size = LayOut(request);
    TextBitmap bitmap;
    if (size.width <= 0 || size.height <= 0)
        return bitmap;
    bitmap.width = size.width;
    bitmap.height = size.height;
    bitmap.lines = size.lines;
    bitmap.alpha.resize(static_cast<size_t>(size.width) * static_cast<size_t>(size.height));
    dk_web_text_draw(bitmap.alpha.data());
    return bitmap;
}

} // namespace dk
