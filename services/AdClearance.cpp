/*
 * Keeps a popup clear of the ads on screen by shifting it vertically and, if needed, shrinking it.
 * Apply runs on enabling, on the first frame and on every later one, so it follows ads that come,
 * go or move. Each run first undoes the offset and scale the last one stored, so corrections never
 * add up.
 */
#include "services/AdClearance.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "services/PelvarManager.h"

#include <algorithm>

namespace {

// Rectangles that merely touch at an edge do not overlap.
bool OverlapsHorizontally(const dk::Rect& a, const dk::Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x;
}

} // namespace

std::vector<dk::Rect> AdClearance::ShownAdRects(dk::Engine& engine) {
    std::vector<dk::Rect> rects;
    const PelvarManager* ads = engine.RegisteredSingleton<PelvarManager>();
    if (!ads)
        return rects;
    // A view that is null or has no screen rectangle adds nothing.
    for (const dk::BannerView* view : {ads->bannerView(), ads->mediumView()})
        if (view)
            if (const auto rect = view->ScreenRect(engine.screen()))
                rects.push_back(*rect);
    return rects;
}

void AdClearance::Enabled() {
    Apply();
}

void AdClearance::FirstFrame() {
    Apply();
}

void AdClearance::EveryFrame() {
    Apply();
}

void AdClearance::Apply() {
    auto* rt = gameObject().GetComponent<dk::RectTransform>();
    if (!rt)
        return;
    // Back to the popup's own place and size, then fitted afresh.
    glm::vec3& scale = transform().localScale;
    rt->SetAnchoredPosition(rt->AnchoredPosition() - m_offset);
    scale.x /= m_scale;
    scale.y /= m_scale;
    m_offset = glm::vec2(0.0f);
    m_scale = 1.0f;

    const dk::UiPlacement placement = dk::ComputePlacement(gameObject());
    if (!placement.canvas)
        return;
    const dk::Rect popup = placement.ScreenRect();
    const dk::PixelRect frame = engine().screen().Frame();
    const float gap = margin * placement.pixelsPerUnit;
    float low = frame.y + gap;
    float high = frame.y + frame.height - gap;
    const float middle = (low + high) * 0.5f;
    for (const dk::Rect& ad : ShownAdRects(engine())) {
        if (!OverlapsHorizontally(ad, popup))
            continue;
        // Screen y grows upwards: an ad in the upper half lowers the ceiling, any other raises the
        // floor, and the tightest limit wins.
        if (ad.Center().y >= middle)
            high = std::min(high, ad.min.y - gap);
        else
            low = std::max(low, ad.max.y + gap);
    }
    if (popup.min.y >= low && popup.max.y <= high)
        return;
    if (high <= low)
        return; // no band left: nothing sensible to do, the popup stays
    // The pivot stays put while scaling; then the whole rectangle shifts into the band.
    const float fit = std::min(1.0f, (high - low) / popup.Height());
    const float pivotY = placement.origin.y * placement.pixelsPerUnit + placement.pixelOrigin.y;
    // With the pivot at 500, a popup from 100 to 900 and a band from 200 to 840, fit is 0.8,
    // giving 180 to 820; the shift of 20 then makes it 200 to 840.
    const float bottom = pivotY + (popup.min.y - pivotY) * fit;
    const float top = pivotY + (popup.max.y - pivotY) * fit;
    float shift = 0.0f;
    if (top > high)
        shift = high - top;
    if (bottom + shift < low)
        shift = low - bottom;
    // Pixels to the parent's units: the popup's own scale is not part of its position.
    const float parentPixelsPerUnit =
        placement.pixelsPerUnit * std::abs(placement.scale.y / (scale.y != 0.0f ? scale.y : 1.0f));
    m_scale = fit;
    scale.x *= fit;
    scale.y *= fit;
    m_offset = glm::vec2(0.0f, shift / parentPixelsPerUnit);
    rt->SetAnchoredPosition(rt->AnchoredPosition() + m_offset);
}
