#include "platform/ui/Canvas.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

#include <algorithm>
#include <cmath>

namespace dk {

float CanvasScaler::ScaleFactorFor(const glm::vec2& screenPixels) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize)
        return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenPixels.x <= 0.0f ||
        screenPixels.y <= 0.0f)
        return 1.0f;
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float logWidth = std::log2(screenPixels.x / referenceResolution.x);
    const float logHeight = std::log2(screenPixels.y / referenceResolution.y);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

float Canvas::ScaleFactor() const {
    const auto* scaler = gameObject().GetComponent<CanvasScaler>();
    if (!scaler || !scaler->IsEnabled())
        return 1.0f;
    const Screen& screen = engine().screen();
    return scaler->ScaleFactorFor(
        glm::vec2(static_cast<float>(screen.width), static_cast<float>(screen.height)));
}

glm::vec2 Canvas::Size() const {
    const Screen& screen = engine().screen();
    return glm::vec2(static_cast<float>(screen.width), static_cast<float>(screen.height)) / ScaleFactor();
}

bool Canvas::IsRoot() const {
    for (const GameObject* o = gameObject().Parent(); o; o = o->Parent())
        if (o->GetComponent<Canvas>())
            return false;
    return true;
}

std::vector<Canvas*> Canvas::RootCanvases(Engine& engine) {
    std::vector<Canvas*> roots;
    for (Canvas* canvas : engine.FindObjectsOfType<Canvas>())
        if (canvas->IsRoot())
            roots.push_back(canvas);
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return roots;
}

} // namespace dk
