#pragma once

#include "platform/render/Gl.h"
#include "platform/render/TextRasterizer.h"

#include <map>
#include <tuple>

namespace dk {

// Text textures by request: a text is rasterised once and drawn from its texture until nobody has
// drawn it for kKeepFrames frames. Changing a text (a running clock) makes a new entry; the old one
// ages out.
class TextCache {
public:
    static constexpr long long kKeepFrames = 120;

    struct Entry {
        GLuint texture = 0; // 0 for a text without ink
        int width = 0;      // pixels
        int height = 0;     // pixels
        long long lastUsed = 0;
    };

    explicit TextCache(TextRasterizer& rasterizer) : m_rasterizer(rasterizer) {}
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    const Entry& Get(const TextRequest& request);
    // The largest pixel size in [minSize, maxSize] at which the text fits width x height (wrapping
    // when request.wrapWidth is set); minSize when none fits. Remembered per request and box.
    int FitSize(TextRequest request, int minSize, int maxSize, int width, int height);
    // Call once per drawn frame: ages entries and frees those unused for kKeepFrames frames.
    void EndFrame();

    size_t Entries() const { return m_entries.size(); }
    long long Rasterised() const { return m_rasterised; } // Render calls so far

private:
    TextRasterizer& m_rasterizer;
    std::map<TextRequest, Entry> m_entries;
    std::map<std::tuple<TextRequest, int, int, int, int>, int> m_fits;
    long long m_frame = 0;
    long long m_rasterised = 0;
};

} // namespace dk
