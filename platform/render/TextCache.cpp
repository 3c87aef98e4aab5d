/*
 * Keeps rasterised texts as textures and remembers fitted font sizes. Get stamps an entry with the
 * current frame, and EndFrame advances the frame and drops entries whose stamp is too old. A
 * reference from Get stays valid until EndFrame erases its entry.
 */
#include "platform/render/TextCache.h"

#include "platform/render/GlResources.h"

namespace dk {

TextCache::~TextCache() {
    for (auto& [request, entry] : m_entries)
        if (entry.texture)
            glDeleteTextures(1, &entry.texture);
}

const TextCache::Entry& TextCache::Get(const TextRequest& request) {
    auto it = m_entries.find(request);
    if (it == m_entries.end()) {
        const TextBitmap bitmap = m_rasterizer.Render(request);
        ++m_rasterised;
        Entry entry;
        entry.width = bitmap.width;
        entry.height = bitmap.height;
        // A blank text is stored too, with texture 0, so it is not rasterised again.
        if (!bitmap.Empty())
            entry.texture = UploadAlphaTexture(bitmap.width, bitmap.height, bitmap.alpha.data());
        it = m_entries.emplace(request, entry).first;
    }
    it->second.lastUsed = m_frame;
    return it->second;
}

int TextCache::FitSize(TextRequest request, int minSize, int maxSize, int width, int height) {
    // Copied before the search overwrites request.pixelSize.
    const auto key = std::make_tuple(request, minSize, maxSize, width, height);
    auto it = m_fits.find(key);
    if (it != m_fits.end())
        return it->second;
    auto fits = [&](int size) {
        request.pixelSize = size;
        int w = 0, h = 0;
        m_rasterizer.Measure(request, w, h);
        // With wrapping, only the height decides.
        return h <= height && (request.wrapWidth > 0 || w <= width);
    };
    int lo = minSize, hi = maxSize, best = minSize;
    while (lo <= hi) { // the height grows with the size, so the largest fitting size is a boundary
        // For 10..20, a fit at 15 continues the search in 16..20.
        const int mid = (lo + hi) / 2;
        if (fits(mid)) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    if (m_fits.size() > 4096)
        m_fits.clear();
    m_fits.emplace(key, best);
    return best;
}

void TextCache::EndFrame() {
    ++m_frame;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        // An entry stamped 5 goes when the frame reaches 126.
        if (m_frame - it->second.lastUsed > kKeepFrames) {
            if (it->second.texture)
                glDeleteTextures(1, &it->second.texture);
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace dk
