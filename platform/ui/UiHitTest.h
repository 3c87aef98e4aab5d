#pragma once

#include "platform/engine/Behaviour.h"

#include <glm/glm.hpp>

namespace dk {

class Button;
class Engine;
class GameObject;

// The topmost object under the pixel (origin bottom-left) that takes clicks, in drawing order: an
// active graphic with raycastTarget, or the object of an active button that has no graphic of its own;
// graphics under a canvas group that does not block raycasts are passed through. Null when none.
GameObject* UiRaycast(Engine& engine, const glm::vec2& pixel);

// The button that a click at the pixel reaches: the nearest active button on the topmost raycast
// object or its parents, when it is interactable. A non-interactable button, or a blocker (a raycast
// target without a button, such as a full-screen dimming image) on top, swallows the click: null.
Button* UiHitTest(Engine& engine, const glm::vec2& pixel);

// Turns the first touch into clicks: a button is clicked when the finger went down and came up over
// the same button. A cancelled touch clicks nothing.
class UiInputRouter {
public:
    // Reads this frame's touch from engine.input(); returns the button clicked this frame, or null.
    Button* Process(Engine& engine);
    Button* Pressed() const { return m_pressed; }

private:
    void Release();

    Button* m_pressed = nullptr;
    Engine* m_engine = nullptr;
};

// Runs a UiInputRouter every frame, on an object that survives scene loads. Front ends (and headless
// runs that want touches to reach buttons) install it once.
class UiEventSystem : public Behaviour {
public:
    void EveryFrame() override;
    UiInputRouter& router() { return m_router; }

    // The engine's event system; creates the object "EventSystem" on first use.
    static UiEventSystem* Install(Engine& engine);

private:
    UiInputRouter m_router;
};

} // namespace dk
