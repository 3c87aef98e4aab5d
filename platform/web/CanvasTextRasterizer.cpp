// Text in the browser: the page's canvas 2D lays out and draws each text with the device's own fonts,
// so no font files are shipped and every script the phone can show is drawn. Same interface as the
// desktop's SDL_ttf rasteriser (platform/render/TextRasterizer.h): wrapping at spaces and between
// CJK characters, an overlong word broken between characters, shorter lines placed by alignX.
#include "platform/render/TextRasterizer.h"

#include <emscripten.h>

#include <algorithm>

// Lays the text out on the page's text canvas and keeps the layout for dk_web_text_draw. Writes
// width, height and line count to out[0..2].
EM_JS(void, dk_web_text_layout,
      (const char* text, int size, int bold, int italic, int wrap, float alignX, float spacing, int* out), {
          var canvas = Module.dkTextCanvas || (Module.dkTextCanvas = document.createElement('canvas'));
          var g = canvas.getContext('2d', {willReadFrequently : true});
          var font = (italic ? 'italic ' : '') + (bold ? 'bold ' : '') + size + 'px sans-serif';
          g.font = font;
          var cjk = /[\u1100-\u11ff\u2e80-\u9fff\uac00-\ud7af\uf900-\ufaff\uff00-\uffef]/;
          var graphemes = function(s) {
              if (typeof Intl != 'undefined' && Intl.Segmenter)
                  return Array.from(new Intl.Segmenter().segment(s), function(x) { return x.segment; });
              return Array.from(s);
          };
          var lines = [];
          UTF8ToString(text).split('\n').forEach(function(paragraph) {
              if (wrap <= 0) {
                  lines.push(paragraph);
                  return;
              }
              // Tokens: words with their trailing spaces, and each CJK character on its own.
              var tokens = [];
              var word = '';
              graphemes(paragraph).forEach(function(c) {
                  if (cjk.test(c)) {
                      if (word) tokens.push(word);
                      tokens.push(c);
                      word = '';
                  } else {
                      word += c;
                      if (c == ' ') {
                          tokens.push(word);
                          word = '';
                      }
                  }
              });
              if (word) tokens.push(word);
              var line = '';
              tokens.forEach(function(token) {
                  if (g.measureText((line + token).trimEnd()).width <= wrap) {
                      line += token;
                      return;
                  }
                  if (line) lines.push(line.trimEnd());
                  line = '';
                  graphemes(token).forEach(function(c) { // a token wider than the box breaks anywhere
                      if (line && g.measureText((line + c).trimEnd()).width > wrap) {
                          lines.push(line);
                          line = '';
                      }
                      line += c;
                  });
              });
              lines.push(line.trimEnd());
          });
          var lineHeight = Math.ceil(size * 1.25 * spacing);
          var widths = lines.map(function(l) { return Math.ceil(g.measureText(l).width); });
          var width = Math.max.apply(null, widths.concat([0]));
          if (wrap > 0) width = Math.min(width, wrap);
          var height = lines.length ? Math.ceil(size * 1.25) + lineHeight * (lines.length - 1) : 0;
          if (!lines.some(function(l) { return l.length > 0; })) width = 0;
          Module.dkTextLayout = {font : font, lines : lines, widths : widths, lineHeight : lineHeight,
                                 size : size, width : width, height : height, alignX : alignX};
          HEAP32[out >> 2] = width;
          HEAP32[(out >> 2) + 1] = height;
          HEAP32[(out >> 2) + 2] = lines.length;
      });

// Draws the last layout and copies its coverage (the alpha channel) to dst, width*height bytes.
EM_JS(void, dk_web_text_draw, (unsigned char* dst), {
    var layout = Module.dkTextLayout;
    var canvas = Module.dkTextCanvas;
    canvas.width = layout.width;
    canvas.height = layout.height;
    var g = canvas.getContext('2d', {willReadFrequently : true});
    g.clearRect(0, 0, layout.width, layout.height);
    g.font = layout.font;
    g.fillStyle = '#fff';
    g.textBaseline = 'alphabetic';
    var ascent = Math.round(layout.size * 0.95);
    layout.lines.forEach(function(line, i) {
        var x = (layout.width - layout.widths[i]) * layout.alignX;
        g.fillText(line, Math.round(x), ascent + i * layout.lineHeight);
    });
    var pixels = g.getImageData(0, 0, layout.width, layout.height).data;
    for (var p = 0, n = layout.width * layout.height; p < n; ++p)
        HEAPU8[dst + p] = pixels[p * 4 + 3];
});

namespace dk {

namespace {
bool IsBold(TextStyle style) { return style == TextStyle::Bold || style == TextStyle::BoldItalic; }
bool IsItalic(TextStyle style) { return style == TextStyle::Italic || style == TextStyle::BoldItalic; }

struct LayoutSize {
    int width = 0;
    int height = 0;
    int lines = 0;
};

LayoutSize Lay(const TextRequest& request) {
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
    case 1: return "Hang";
    case 2: return "Hira";
    case 3: case 9: return "Hani";
    case 5: return "Cyrl";
    case 11: return "Thai";
    case 14: return "Deva";
    default: return "Latn";
    }
}

TextRasterizer::TextRasterizer(const FontLibrary& fonts) : m_fonts(fonts) {}
TextRasterizer::~TextRasterizer() = default;

void TextRasterizer::Measure(const TextRequest& request, int& width, int& height) {
    const LayoutSize size = Lay(request);
    width = size.width;
    height = size.height;
}

TextBitmap TextRasterizer::Render(const TextRequest& request) {
    const LayoutSize size = Lay(request);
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
