#pragma once

#include "platform/engine/Behaviour.h"

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace dk {
class CanvasScaler;
class RectTransform;
} // namespace dk

// The values every UISafearea shares for the whole run of the app (one set per engine, made on first
// use). Vectors of canvas units unless noted.
struct UISafeareaShared {
    glm::vec2 _defaultResolution{0.0f,
                                 0.0f}; // design resolution of the first canvas scaler; (0, 0) = not yet
    glm::vec2 _scaledResolution{0.0f,
                                0.0f};     // the design resolution adapted to the screen; (0, 0) = to compute
    glm::vec2 _shiftValue{-1.0f, -1.0f};   // margin of the panel and backgrounds; (-1, -1) = to compute
    glm::vec2 _lastResolution{0.0f, 0.0f}; // screen pixels at the last check
    glm::vec2 _screenScale{0.0f, 0.0f};    // fractions; (0, 0) = to read
};

// Adapts its scene's canvas to the screen's frame (the whole screen, or the portrait frame of a wide
// screen): the design size stays along one axis and the reference resolution stretches along the
// other, so that its aspect ratio is the frame's. Applied when created
// and again on the frame after the screen size changes. It can also pull a panel inward and push
// backgrounds outward by a margin from the screen scale, which is fixed at 1.0 x 1.0 here (no margin).
class UISafearea : public dk::Behaviour {
public:
    static constexpr const char* kScreenScaleText = "1.0|1.0"; // horizontal|vertical

    dk::CanvasScaler* _canvasScaler =
        nullptr; // when not set: the one on this object or its parents, else the scene's
    dk::RectTransform* _panel = nullptr; // pulled inward by the margin; optional
    std::vector<dk::RectTransform*> _bg; // pushed outward by the margin

    static glm::vec2 defaultReferenceResolution();
    // The adapted reference resolution, computed on first use after a change of screen size; (0, 0)
    // while the scene has no canvas scaler.
    static glm::vec2 scaledResolution();
    static glm::vec2 shiftValue(); // computed once
    static glm::vec2 screenScale();
    static void setScreenScale(const glm::vec2& scale);
    static std::string getScreenScale();
    static glm::vec2 getScreenScaleVector();
    // "h|v" read with "." as the decimal point; (1, 1) with fewer than two parts, a part reading 0 is 1.
    static glm::vec2 ParseScreenScale(const std::string& text);
    // The shared values of the current engine.
    static UISafeareaShared& Shared();

    void Created() override;
    void EveryFrame() override;

private:
    void ApplyToCanvas();
    dk::CanvasScaler* OwnCanvasScaler() const;
};
