/*
 * Turns a text request into a one-channel coverage bitmap with SDL_ttf. FontLibrary locates the
 * font files once and builds an ordered chain of faces for each language; TextRasterizer opens
 * sized fonts from the chain on demand and keeps them open until it is destroyed. Lay does the
 * shared work of decoding, choosing a font per character, breaking lines and measuring. Measure
 * and Render both go through it, so they agree on line breaks and size.
 */
#include "platform/render/TextRasterizer.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace dk {

namespace {

// --- UTF-8 -----------------------------------------------------------------------------------

std::vector<char32_t> Decode(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The top bits of the first byte tell how many bytes follow: 110 means one, 1110 two,
        // 11110 three. Anything else at or above 0x80, such as a continuation byte, gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // Also catches a sequence cut off by the end of the string, so the loop below cannot read
        // past it.
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
            out.push_back(0xFFFD); // a stray byte becomes the replacement character
            ++i;
            continue;
        }
        // The mask keeps the payload of the first byte, and each further byte adds six bits: E0 B8
        // 81 gives 0, then 0x38, then 0xE01.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            // Only the first byte is skipped, so what follows is decoded in its own right: C3 41
            // becomes the replacement character and then "A".
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

void Append(std::string& s, char32_t cp) {
    // The reverse of Decode, choosing the shortest form by value: 0xE01 is below 0x10000 and
    // becomes the three bytes E0 B8 81.
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Marks and joiners that belong to the character before them: a line never breaks in front of one.
bool Clings(char32_t c) {
    // Covers combining accents, Thai and Devanagari vowel signs and tone marks, the zero-width
    // joiners and the kana voicing marks.
    return (c >= 0x0300 && c <= 0x036F) || c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E3A) ||
           (c >= 0x0E47 && c <= 0x0E4E) || (c >= 0x0900 && c <= 0x0903) || (c >= 0x093A && c <= 0x094F) ||
           (c >= 0x0951 && c <= 0x0957) || (c >= 0x0962 && c <= 0x0963) || (c >= 0x1AB0 && c <= 0x1AFF) ||
           (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F) || c == 0x200C || c == 0x200D ||
           (c >= 0x3099 && c <= 0x309A);
}

// Scripts written without spaces between words, where a line may break between any two characters.
bool BreaksAnywhere(char32_t c) {
    // Covers kana, Han characters and full-width forms. Hangul syllables and Thai lie outside
    // these ranges, so such text breaks at spaces, or inside a word that is too long for the line.
    return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF);
}

// The ideographic space counts too; a no-break space does not, so it offers no break.
bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

int StyleBits(TextStyle style) {
    switch (style) {
    case TextStyle::Bold: return TTF_STYLE_BOLD;
    case TextStyle::Italic: return TTF_STYLE_ITALIC;
    case TextStyle::BoldItalic: return TTF_STYLE_BOLD | TTF_STYLE_ITALIC;
    default: return TTF_STYLE_NORMAL;
    }
}

bool IsBold(TextStyle style) { return style == TextStyle::Bold || style == TextStyle::BoldItalic; }

} // namespace

size_t TextBitmap::InkedPixels() const {
    return static_cast<size_t>(std::count_if(alpha.begin(), alpha.end(), [](uint8_t a) { return a > 0; }));
}

// --- fonts -------------------------------------------------------------------------------------

FontLibrary::FontLibrary(std::vector<std::string> searchDirs) : m_dirs(std::move(searchDirs)) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0)
        throw std::runtime_error(std::string("SDL_ttf does not start: ") + TTF_GetError());
    // Find throws when a file is missing, so every one of these fonts is required even if its
    // language is never shown.
    const std::string latin = Find("NotoSans-Regular.ttf");
    const std::string latinBold = Find("NotoSans-Bold.ttf");
    const std::string cjk = Find("NotoSansCJK-Regular.ttc");
    const std::string cjkBold = Find("NotoSansCJK-Bold.ttc");
    const std::string thai = Find("NotoSansThai-Regular.ttf");
    const std::string thaiBold = Find("NotoSansThai-Bold.ttf");
    const std::string deva = Find("NotoSansDevanagari-Regular.ttf");
    const std::string devaBold = Find("NotoSansDevanagari-Bold.ttf");

    // The faces of the CJK collection by region; the order inside the file differs between releases.
    const int kr = CollectionFace(cjk, "Noto Sans CJK KR");
    const int jp = CollectionFace(cjk, "Noto Sans CJK JP");
    const int sc = CollectionFace(cjk, "Noto Sans CJK SC");
    const int tc = CollectionFace(cjk, "Noto Sans CJK TC");

    for (int language = 0; language < kLanguages; ++language) {
        const char* script = ScriptOf(language);
        FontChain chain;
        // Both lists grow together, so one index means the same script in either. The face number
        // found in the regular collection is used for the bold one too, which relies on both files
        // ordering their regions alike.
        auto add = [&chain](const std::string& regular, const std::string& bold, int face, const char* s) {
            chain.regular.push_back({regular, face, s});
            chain.bold.push_back({bold, face, s});
        };
        // The language's own face goes first: Lay takes the line metrics from it and tries it
        // before the others. A face may appear again among the fallbacks, which changes nothing,
        // as the search stops at the first match.
        switch (language) {
        case 1: add(cjk, cjkBold, kr, script); break;
        case 2: add(cjk, cjkBold, jp, script); break;
        case 3: add(cjk, cjkBold, tc, script); break;
        case 9: add(cjk, cjkBold, sc, script); break;
        case 11: add(thai, thaiBold, 0, script); break;
        case 14: add(deva, devaBold, 0, script); break;
        default: add(latin, latinBold, 0, script); break;
        }
        // Fallbacks for characters the language's own face lacks.
        add(latin, latinBold, 0, language == 5 ? "Cyrl" : "Latn");
        // Han characters are drawn differently by region, so the fallback follows the language;
        // those without a region of their own get the Japanese forms.
        add(cjk, cjkBold, language == 3 ? tc : language == 1 ? kr : language == 9 ? sc : jp, "Hani");
        add(thai, thaiBold, 0, "Thai");
        add(deva, devaBold, 0, "Deva");
        m_chains.push_back(std::move(chain));
    }
}

// Four-letter ISO 15924 tags, which Font hands to SDL_ttf for text shaping.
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

const FontChain& FontLibrary::Chain(int language) const {
    // An index out of range gets the chain of language 0.
    return m_chains[static_cast<size_t>(language >= 0 && language < kLanguages ? language : 0)];
}

std::string FontLibrary::Find(const std::string& leaf) const {
    // All directories are first tried for the file directly inside them, so a direct hit in a
    // later directory wins over a nested one in an earlier directory, and the slow walk is often
    // avoided.
    for (const std::string& dir : m_dirs) {
        std::error_code ec;
        const std::filesystem::path direct = std::filesystem::path(dir) / leaf;
        if (std::filesystem::is_regular_file(direct, ec))
            return direct.string();
    }
    for (const std::string& dir : m_dirs) {
        std::error_code ec;
        // A directory that is missing or cannot be read sets ec, which ends its walk without an
        // exception and moves on to the next.
        for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            if (it->path().filename() == leaf)
                return it->path().string();
    }
    throw std::runtime_error("font " + leaf + " not found; install the Debian packages fonts-noto-core and "
                             "fonts-noto-cjk");
}

int FontLibrary::CollectionFace(const std::string& file, const std::string& family) const {
    for (int face = 0; face < 16; ++face) {
        // The size is arbitrary, since only the name is read. Opening fails past the last face,
        // which ends the search.
        TTF_Font* font = TTF_OpenFontIndex(file.c_str(), 12, face);
        if (!font)
            break;
        const char* name = TTF_FontFaceFamilyName(font);
        // Compared before the font is closed, because the name belongs to the font.
        const bool match = name && family == name;
        TTF_CloseFont(font);
        if (match)
            return face;
    }
    throw std::runtime_error("face " + family + " not found in " + file);
}

// --- rasteriser --------------------------------------------------------------------------------

TextRasterizer::TextRasterizer(const FontLibrary& fonts) : m_fonts(fonts) {}

TextRasterizer::~TextRasterizer() {
    // SDL_ttf must still be initialised here, as fonts have to be closed before it shuts down.
    for (auto& [key, font] : m_open)
        TTF_CloseFont(font);
}

TTF_Font* TextRasterizer::Font(const FontFace& face, int pixelSize, TextStyle style, bool synthesiseBold) {
    // Lay passes false because it has already chosen a bold file for bold styles, and thickening
    // that again would double the effect. Italic is still produced by slanting.
    const int bits = synthesiseBold ? StyleBits(style) : StyleBits(style) & ~TTF_STYLE_BOLD;
    // The script and style are settings of the open font, so they are part of the key: the same
    // Latin file opened for "Latn" and for "Cyrl" needs two fonts, or one would change the other's
    // shaping.
    const auto key = std::make_tuple(face.file + "#" + face.script, face.faceIndex, pixelSize, bits);
    auto it = m_open.find(key);
    if (it != m_open.end())
        return it->second;
    TTF_Font* font = TTF_OpenFontIndex(face.file.c_str(), pixelSize, face.faceIndex);
    if (!font)
        throw std::runtime_error("cannot open font " + face.file + ": " + TTF_GetError());
    if (TTF_SetFontScriptName(font, face.script.c_str()) != 0) {
        // The font is not in m_open yet, so the destructor would not close it.
        TTF_CloseFont(font);
        throw std::runtime_error("SDL_ttf cannot set the script " + face.script +
                                 " (is it built without HarfBuzz?): " + TTF_GetError());
    }
    TTF_SetFontStyle(font, bits);
    m_open.emplace(key, font);
    return font;
}

int TextRasterizer::RunsWidth(const std::vector<Run>& runs) {
    int total = 0;
    for (const Run& run : runs) {
        int w = 0, h = 0;
        // A run that cannot be measured counts as zero width.
        if (!run.utf8.empty() && TTF_SizeUTF8(run.font, run.utf8.c_str(), &w, &h) == 0)
            total += w;
    }
    return total;
}

TextRasterizer::Layout TextRasterizer::Lay(const TextRequest& request) {
    const FontChain& chain = m_fonts.Chain(request.language);
    const bool bold = IsBold(request.style);
    const std::vector<FontFace>& faces = bold ? chain.bold : chain.regular;
    const int size = std::max(1, request.pixelSize);
    std::vector<TTF_Font*> fonts;
    for (const FontFace& face : faces)
        fonts.push_back(Font(face, size, request.style, false));

    Layout layout;
    // The first face sets ascent, height and line step for the whole text, so lines stay evenly
    // spaced when some characters come from a fallback.
    layout.ascent = TTF_FontAscent(fonts[0]);
    const int fontHeight = TTF_FontHeight(fonts[0]);
    layout.lineHeight = std::max(1, static_cast<int>(static_cast<float>(TTF_FontLineSkip(fonts[0])) *
                                                     request.lineSpacing + 0.5f));

    // Characters with the font index that draws them: stay with the current run's font while it has
    // the glyph, so digits and spaces inside Thai text keep the Thai face.
    struct Glyph {
        char32_t cp;
        size_t font;
    };
    auto fontFor = [&](char32_t cp, size_t current) {
        // The current font is tried first, then the chain in order. If no font has the character,
        // the current one keeps it and draws its missing-glyph sign.
        if (current < fonts.size() && TTF_GlyphIsProvided32(fonts[current], cp))
            return current;
        for (size_t f = 0; f < fonts.size(); ++f)
            if (TTF_GlyphIsProvided32(fonts[f], cp))
                return f;
        return current < fonts.size() ? current : size_t{0};
    };
    // Joins neighbours with the same font in the half-open range from..to, so that shaping and
    // kerning work across them; they do not reach from one run into the next.
    auto toRuns = [&](const std::vector<Glyph>& glyphs, size_t from, size_t to) {
        std::vector<Run> runs;
        for (size_t i = from; i < to; ++i) {
            if (runs.empty() || runs.back().font != fonts[glyphs[i].font])
                runs.push_back({fonts[glyphs[i].font], ""});
            Append(runs.back().utf8, glyphs[i].cp);
        }
        return runs;
    };

    const std::vector<char32_t> all = Decode(request.text);
    // There is at least one paragraph, so an empty text still yields one blank line. Dropping
    // carriage returns makes a CR LF pair count as a single break.
    std::vector<std::vector<char32_t>> paragraphs(1);
    for (char32_t cp : all) {
        if (cp == '\n')
            paragraphs.emplace_back();
        else if (cp != '\r')
            paragraphs.back().push_back(cp);
    }

    for (const auto& paragraph : paragraphs) {
        std::vector<Glyph> glyphs;
        size_t current = 0;
        for (char32_t cp : paragraph) {
            // Each paragraph starts again from the language's own face, not from the fallback that
            // ended the previous one.
            current = fontFor(cp, glyphs.empty() ? 0 : current);
            glyphs.push_back({cp, current});
        }
        auto commit = [&](size_t from, size_t to) {
            // Trailing spaces are cut so that they affect neither the width nor the alignment. A
            // blank line ends up without runs but still takes up a line's height.
            while (to > from && IsSpace(glyphs[to - 1].cp))
                --to;
            Line line;
            line.runs = toRuns(glyphs, from, to);
            line.width = RunsWidth(line.runs);
            layout.lines.push_back(std::move(line));
        };
        if (request.wrapWidth <= 0) {
            commit(0, glyphs.size());
            continue;
        }
        // Greedy wrapping over break opportunities.
        size_t lineStart = 0;
        size_t lastBreak = 0; // a break opportunity after lineStart (index of the next line's start)
        for (size_t i = 0; i < glyphs.size(); ++i) {
            // Requiring i > lineStart guarantees a previous character and keeps a break from
            // producing an empty line.
            const bool breakBefore = i > lineStart && !Clings(glyphs[i].cp) &&
                                     (IsSpace(glyphs[i - 1].cp) || BreaksAnywhere(glyphs[i].cp) ||
                                      BreaksAnywhere(glyphs[i - 1].cp));
            if (breakBefore)
                lastBreak = i;
            // The whole line is measured anew each time, because shaping and kerning make its
            // width differ from the sum of its characters. A space never overflows, as commit
            // trims it at the line's end.
            if (RunsWidth(toRuns(glyphs, lineStart, i + 1)) <= request.wrapWidth || IsSpace(glyphs[i].cp))
                continue;
            // Overflow: break at the last opportunity, or in the middle of an overlong word, but
            // never in front of a mark (an overlong cluster keeps the line until it ends).
            size_t cut = lastBreak > lineStart ? lastBreak : i;
            while (cut > lineStart && Clings(glyphs[cut].cp))
                --cut;
            // The line is a single cluster so far. Its end is sought instead, and while that lies
            // beyond i the scan goes on, so a line holds at least one cluster even when that is
            // wider than wrapWidth.
            if (cut == lineStart) {
                cut = lineStart + 1;
                while (cut < glyphs.size() && Clings(glyphs[cut].cp))
                    ++cut;
                if (cut > i)
                    continue;
            }
            commit(lineStart, cut);
            lineStart = cut;
            while (lineStart < glyphs.size() && IsSpace(glyphs[lineStart].cp))
                ++lineStart;
            lastBreak = lineStart;
            // The scan returns to the new line's start, since those characters were measured as
            // part of the old line. With room for five equal characters, "aaa bbb" overflows at
            // index 5, is cut at 4, and continues from 4 after the loop's increment.
            i = lineStart == 0 ? 0 : lineStart - 1;
        }
        // A cut never passes the character that overflowed, so text always remains for this last
        // line; an empty paragraph ends here as one blank line.
        commit(lineStart, glyphs.size());
    }

    for (const Line& line : layout.lines)
        layout.width = std::max(layout.width, line.width);
    // A text of spaces alone has lines but no runs, and its size becomes zero.
    const bool anyInk = std::any_of(layout.lines.begin(), layout.lines.end(),
                                    [](const Line& l) { return !l.runs.empty(); });
    // The last line takes the font's height in place of the line step: three lines with a step of
    // 30 and a font height of 28 make 88 pixels.
    layout.height = anyInk ? layout.lineHeight * static_cast<int>(layout.lines.size() - 1) + fontHeight : 0;
    if (!anyInk)
        layout.width = 0;
    return layout;
}

void TextRasterizer::Measure(const TextRequest& request, int& width, int& height) {
    const Layout layout = Lay(request);
    width = layout.width;
    height = layout.height;
}

TextBitmap TextRasterizer::Render(const TextRequest& request) {
    const Layout layout = Lay(request);
    TextBitmap bitmap;
    bitmap.lines = static_cast<int>(layout.lines.size());
    // A text without size returns without pixels, but with its line count set.
    if (layout.width <= 0 || layout.height <= 0)
        return bitmap;
    bitmap.width = layout.width;
    bitmap.height = layout.height;
    bitmap.alpha.assign(static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height), 0);
    const SDL_Color white{255, 255, 255, 255};
    for (size_t l = 0; l < layout.lines.size(); ++l) {
        const Line& line = layout.lines[l];
        const int baseline = static_cast<int>(l) * layout.lineHeight + layout.ascent;
        // The free space is split by alignX: a line of 60 in a bitmap of 100 starts at 20 when
        // alignX is 0.5.
        int x = static_cast<int>(static_cast<float>(bitmap.width - line.width) * request.alignX + 0.5f);
        for (const Run& run : line.runs) {
            SDL_Surface* rendered = TTF_RenderUTF8_Blended(run.font, run.utf8.c_str(), white);
            if (!rendered)
                continue;
            // This format puts alpha in the top eight bits of each pixel, which the shift by 24
            // below relies on.
            SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(rendered);
            if (!surface)
                continue;
            // Each run hangs from the shared baseline by its own ascent. A fallback with ascent 34
            // on a first baseline of 30 starts at row -4, and the rows above the bitmap are
            // skipped.
            const int top = baseline - TTF_FontAscent(run.font);
            SDL_LockSurface(surface);
            for (int y = 0; y < surface->h; ++y) {
                const int ty = top + y;
                if (ty < 0 || ty >= bitmap.height)
                    continue;
                // Rows are pitch bytes apart, which can be more than the width times four.
                const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                                    static_cast<ptrdiff_t>(y) * surface->pitch);
                for (int px = 0; px < surface->w; ++px) {
                    const int tx = x + px;
                    if (tx < 0 || tx >= bitmap.width)
                        continue;
                    uint8_t& dst = bitmap.alpha[static_cast<size_t>(ty) * static_cast<size_t>(bitmap.width) +
                                                static_cast<size_t>(tx)];
                    // Neighbouring runs can overlap, so coverage is added and held at 255: 200 and
                    // 100 give 255, where a plain byte would wrap to 44.
                    dst = static_cast<uint8_t>(std::min(255u, dst + (row[px] >> 24)));
                }
            }
            SDL_UnlockSurface(surface);
            int w = 0, h = 0;
            // The step is the measured width, as in RunsWidth, not the surface's width, so the
            // runs together fill the line.width used for alignment.
            TTF_SizeUTF8(run.font, run.utf8.c_str(), &w, &h);
            x += w;
            SDL_FreeSurface(surface);
        }
    }
    return bitmap;
}

} // namespace dk
