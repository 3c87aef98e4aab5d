#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

struct _TTF_Font;

namespace dk {

// A font face on disk with the script HarfBuzz shapes it with (ISO 15924, "Latn", "Thai", ...).
struct FontFace {
    std::string file;
    int faceIndex = 0; // face inside a collection (.ttc)
    std::string script;
};

// The fonts of one language, tried in order for every character: the language's own face first,
// then fallbacks for characters it lacks (Latin letters in Thai text, Han in Latin text ...).
struct FontChain {
    std::vector<FontFace> regular;
    std::vector<FontFace> bold;
};

// Finds Debian's Noto fonts (fonts-noto-core, fonts-noto-cjk) and builds the chain of each language
// index 0..15 (English, Korean, Japanese, Chinese traditional, Spanish, Russian, Portuguese, German,
// French, Chinese simplified, Italian, Thai, Indonesian, Vietnamese, Hindi, Turkish). Throws
// std::runtime_error naming the missing font and package when one is not installed.
class FontLibrary {
public:
    static constexpr int kLanguages = 16;
    explicit FontLibrary(std::vector<std::string> searchDirs = {"/usr/share/fonts/truetype/noto",
                                                                "/usr/share/fonts/opentype/noto",
                                                                "/usr/share/fonts/truetype", "/usr/share/fonts"});
    // The chain of a language index; an index outside 0..15 gets English.
    const FontChain& Chain(int language) const;
    // The ISO 15924 script of a language's own face ("Hang" for Korean, "Deva" for Hindi ...).
    static const char* ScriptOf(int language);

private:
    std::string Find(const std::string& leaf) const;
    int CollectionFace(const std::string& file, const std::string& family) const;

    std::vector<std::string> m_dirs;
    std::vector<FontChain> m_chains;
};

enum class TextStyle { Normal, Bold, Italic, BoldItalic };

// What to rasterise: the same request always gives the same bitmap, so it can key a cache.
struct TextRequest {
    std::string text;      // UTF-8, "\n" breaks lines
    int pixelSize = 16;    // font size in pixels
    TextStyle style = TextStyle::Normal;
    int wrapWidth = 0;     // pixels; 0 = no wrapping
    float alignX = 0.0f;   // 0 left, 0.5 centre, 1 right: where shorter lines sit
    float lineSpacing = 1.0f;
    int language = 0;      // language index 0..15, chooses the font chain
    bool operator<(const TextRequest& o) const {
        return std::tie(text, pixelSize, style, wrapWidth, alignX, lineSpacing, language) <
               std::tie(o.text, o.pixelSize, o.style, o.wrapWidth, o.alignX, o.lineSpacing, o.language);
    }
};

// Coverage of the rendered text, one byte per pixel, top row first.
struct TextBitmap {
    int width = 0;
    int height = 0;
    int lines = 0;
    std::vector<uint8_t> alpha;
    bool Empty() const { return width == 0 || height == 0; }
    // Pixels with any coverage (a test's measure of "something was drawn").
    size_t InkedPixels() const;
};

// Shapes and rasterises text with SDL_ttf (HarfBuzz): each line is split into runs by the font of the
// language's chain that has the characters, each run is shaped with its face's script, and lines
// wrap at spaces (and between CJK characters; an overlong word breaks between characters, never
// before a combining mark). Needs no window.
class TextRasterizer {
public:
    explicit TextRasterizer(const FontLibrary& fonts);
    ~TextRasterizer();
    TextRasterizer(const TextRasterizer&) = delete;
    TextRasterizer& operator=(const TextRasterizer&) = delete;

    TextBitmap Render(const TextRequest& request);
    // Width and height in pixels that Render would produce, without drawing.
    void Measure(const TextRequest& request, int& width, int& height);

private:
    struct Run {
        _TTF_Font* font = nullptr;
        std::string utf8;
    };
    struct Line {
        std::vector<Run> runs;
        int width = 0;
    };
    struct Layout {
        std::vector<Line> lines;
        int lineHeight = 0;
        int ascent = 0;
        int width = 0;
        int height = 0;
    };

    Layout Lay(const TextRequest& request);
    _TTF_Font* Font(const FontFace& face, int pixelSize, TextStyle style, bool synthesiseBold);
    int RunsWidth(const std::vector<Run>& runs);

    const FontLibrary& m_fonts;
    std::map<std::tuple<std::string, int, int, int>, _TTF_Font*> m_open; // file, face, size, style
};

} // namespace dk
