/*
 * Works out how a canvas maps onto the screen's frame and in which order canvases are drawn. Size
 * divides by ScaleFactor, so both follow the same scaler, while RootCanvases filters the engine's
 * behaviours through IsRoot. Canvas groups only announce changes; buttons ask for the state
 * themselves.
 */
#include "platform/ui/Canvas.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

#include <algorithm>
#include <cmath>

namespace dk {

float CanvasScaler::ScaleFactorFor(const glm::vec2& screenPixels) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize)
        return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    // A zero or negative size has no usable logarithm, so the canvas falls back to one pixel per
    // unit.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenPixels.x <= 0.0f ||
        screenPixels.y <= 0.0f)
        return 1.0f;
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float logWidth = std::log2(screenPixels.x / referenceResolution.x);
    const float logHeight = std::log2(screenPixels.y / referenceResolution.y);
    // For a 1440 x 1280 screen, a 720 x 1280 reference and match 0.5, the logs are 1 and 0, giving
    // 2^0.5, about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

namespace {

glm::vec2 FrameSize(const Screen& screen) {
    const PixelRect frame = screen.Frame();
    return {frame.width, frame.height};
}

} // namespace

float Canvas::ScaleFactor() const {
    const auto* scaler = gameObject().GetComponent<CanvasScaler>();
    if (!scaler || !scaler->IsEnabled())
        return 1.0f;
    return scaler->ScaleFactorFor(FrameSize(engine().screen()));
}

// A 1080 x 1920 frame at factor 1.5 is 720 x 1280 units.
glm::vec2 Canvas::Size() const {
    return FrameSize(engine().screen()) / ScaleFactor();
}

glm::vec2 Canvas::PixelOrigin() const {
    const PixelRect frame = engine().screen().Frame();
    return {frame.x, frame.y};
}

// The search starts at the parent, so the canvas does not find itself; a disabled canvas above
// still makes this one nested.
bool Canvas::IsRoot() const {
    for (const GameObject* o = gameObject().Parent(); o; o = o->Parent())
        if (o->GetComponent<Canvas>())
            return false;
    return true;
}

std::vector<Canvas*> Canvas::RootCanvases(Engine& engine) {
    std::vector<Canvas*> roots;
    RootCanvases(engine, roots);
    return roots;
}

void Canvas::RootCanvases(Engine& engine, std::vector<Canvas*>& out) {
    out.clear();
    for (Behaviour* behaviour : engine.AllBehaviours()) {
        auto* canvas = dynamic_cast<Canvas*>(behaviour);
        if (!canvas || !canvas->IsActiveAndEnabled() || !canvas->IsRoot())
            continue;
        // Inserted after every canvas of the same or a lower sort order: sorted, creation order kept
        // among equals, and no sorting buffer (a scene has a handful of root canvases).
        const auto at = std::upper_bound(out.begin(), out.end(), canvas->sortOrder,
                                         [](int order, const Canvas* c) { return order < c->sortOrder; });
        out.insert(at, canvas);
    }
}

// Every change that can lock or unlock buttons tells the engine, so that buttons know to look again.
void CanvasGroup::SetInteractable(bool interactable) {
    // Setting the same value again leaves early, which spares the buttons a needless walk up their
    // parents.
    if (m_interactable == interactable)
        return;
    m_interactable = interactable;
    engine().CanvasGroupsChanged();
}

void CanvasGroup::Created() {
    engine().CanvasGroupsChanged();
}
void CanvasGroup::Enabled() {
    engine().CanvasGroupsChanged();
}
void CanvasGroup::Disabled() {
    engine().CanvasGroupsChanged();
}

} // namespace dk
