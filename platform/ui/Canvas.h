#pragma once

#include "platform/engine/Behaviour.h"

#include <glm/glm.hpp>
#include <vector>

namespace dk {

class Engine;

// Scales a canvas with the screen's frame (W x H, see Screen::Frame()). With ScaleWithScreenSize (the
// default) the canvas keeps the reference resolution: the scale factor is
// 2^lerp(log2(W / refW), log2(H / refH), matchWidthOrHeight).
// The factor is computed from the current screen size and reference resolution on every read, so a
// changed reference resolution or a resized screen take effect at once.
class CanvasScaler : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{720.0f, 1280.0f}; // canvas units
    float matchWidthOrHeight = 0.0f;                // 0 follows the width, 1 the height
    float scaleFactor = 1.0f;                       // ConstantPixelSize only: pixels per canvas unit

    // Screen pixels per canvas unit for a screen of the given size.
    float ScaleFactorFor(const glm::vec2& screenPixels) const;
};

// The root of a UI tree, drawn over the screen's frame (Screen::Frame(): the whole screen, or the
// centred portrait frame of a pillarboxed screen) after the 3D scene. Root canvases draw in
// ascending sortOrder (creation order among equals); inside a canvas, elements draw in hierarchy order
// (a parent before its children, later siblings on top). A canvas below another canvas is laid out and
// drawn as part of the outer one; its own sortOrder is not used.
class Canvas : public Behaviour {
public:
    int sortOrder = 0;

    // Screen pixels per canvas unit: from the canvas scaler on this object for the frame's size, else 1.
    float ScaleFactor() const;
    glm::vec2 Size() const;        // canvas units: frame size / ScaleFactor()
    glm::vec2 PixelOrigin() const; // screen pixels of the canvas's lower-left corner (the frame's)
    bool IsRoot() const;           // no canvas on any parent

    // Active root canvases in drawing order.
    static std::vector<Canvas*> RootCanvases(Engine& engine);
    // The same into a caller's list (cleared first), which keeps its capacity from call to call.
    static void RootCanvases(Engine& engine, std::vector<Canvas*>& out);
};

// Fades and locks a subtree: alpha multiplies the opacity of every graphic below it (groups nest by
// multiplying); a non-interactable group makes its buttons unclickable; a group that does not block
// raycasts lets clicks pass through its graphics.
class CanvasGroup : public Behaviour {
public:
    float alpha = 1.0f;
    bool blocksRaycasts = true;

    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool interactable);

    void Created() override;
    void Enabled() override;
    void Disabled() override;

private:
    bool m_interactable = true;
};

} // namespace dk
