/*
 * Finds what lies under a pixel and turns touches into button clicks. The raycast walks the UI and
 * picks an object, the hit test climbs from it to a button, and the router runs the hit test when
 * a touch begins and ends, holding the pressed button in between.
 */
#include "platform/ui/UiHitTest.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiTree.h"

#include <algorithm>

namespace dk {

namespace {

bool TakesClicks(const GameObject& object) {
    bool hasGraphic = false;
    // The predicate also records that a graphic exists, even one it rejects, so an object whose
    // graphics are all switched off does not fall back to its button.
    if (FindComponent<const Graphic>(object, [&hasGraphic](const Graphic& graphic) {
            hasGraphic = true;
            return graphic.IsActive() && graphic.raycastTarget;
        }))
        return true;
    if (hasGraphic)
        return false;
    const Button* button = object.GetComponent<Button>();
    return button && button->IsActive();
}

Button* NearestActiveButton(GameObject* object) {
    for (GameObject* o = object; o; o = o->Parent())
        if (Button* button = FindComponent<Button>(*o, [](const Button& b) { return b.IsActive(); }))
            return button;
    return nullptr;
}

// Compares addresses without dereferencing, so the pointer may be that of a destroyed behaviour.
bool IsLive(Engine& engine, const Behaviour* behaviour) {
    const auto& all = engine.AllBehaviours();
    return std::find(all.begin(), all.end(), behaviour) != all.end();
}

} // namespace

GameObject* UiRaycast(Engine& engine, const glm::vec2& pixel) {
    GameObject* top = nullptr; // the walk goes bottom to top, so the last hit is the topmost
    WalkUi(engine, [&](const UiNode& node) {
        if (node.groupBlocksRaycasts && TakesClicks(*node.object) &&
            node.placement.ScreenRect().Contains(pixel))
            top = node.object;
    });
    return top;
}

Button* UiHitTest(Engine& engine, const glm::vec2& pixel) {
    GameObject* hit = UiRaycast(engine, pixel);
    if (!hit)
        return nullptr;
    // Interactability is tested after the search: a disabled inner button ends the climb instead
    // of passing the click to a button further up.
    Button* button = NearestActiveButton(hit);
    return button && button->IsInteractable() ? button : nullptr;
}

Button* UiInputRouter::Process(Engine& engine) {
    if (m_engine != &engine) {
        m_engine = &engine;
        m_pressed = nullptr;
    }
    // Has to precede any Release(), which calls into the button.
    if (m_pressed && !IsLive(engine, m_pressed))
        m_pressed = nullptr; // destroyed while held (a scene load)
    const Input& input = engine.input();
    if (input.TouchCount() == 0) {
        Release();
        return nullptr;
    }
    const Touch& touch = input.GetTouch(0);
    switch (touch.phase) {
    case TouchPhase::Began:
        Release();
        m_pressed = UiHitTest(engine, touch.position);
        if (m_pressed)
            m_pressed->SetPressed(true);
        return nullptr;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
        // Sliding off keeps the button pressed; the position at the end decides, so sliding back
        // still clicks.
        return nullptr;
    case TouchPhase::Ended: {
        // Copied because Release() clears the member; the pressed look is gone before the click
        // runs.
        Button* pressed = m_pressed;
        Release();
        if (pressed && UiHitTest(engine, touch.position) == pressed && pressed->Click())
            return pressed;
        return nullptr;
    }
    case TouchPhase::Canceled:
        Release();
        return nullptr;
    }
    return nullptr;
}

void UiInputRouter::Release() {
    if (m_pressed)
        m_pressed->SetPressed(false);
    m_pressed = nullptr;
}

void UiEventSystem::EveryFrame() {
    m_router.Process(engine());
}

UiEventSystem* UiEventSystem::Install(Engine& engine) {
    if (auto* existing = engine.RegisteredSingleton<UiEventSystem>())
        return existing;
    return engine.Singleton<UiEventSystem>("EventSystem", true);
}

} // namespace dk
