/*
 * Turns planned taps and flicks into one input statement per frame, and finds out whether a named
 * button would receive a tap. The planning calls append to a queue and Feed takes one step off it
 * per frame, so gestures planned back to back play in order.
 */
#include "app/autoplay/Finger.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiHitTest.h"

namespace autoplay {

void Finger::Tap(const glm::vec2& at) {
    m_plan.push_back({true, dk::TouchPhase::Began, at});
    m_plan.push_back({true, dk::TouchPhase::Ended, at});
}

void Finger::Flick(const glm::vec2& from, const glm::vec2& to, int moveFrames) {
    m_plan.push_back({true, dk::TouchPhase::Began, from});
    // The last move lands exactly on `to`. From x = 0 to 100 in 4 moves the finger passes 25, 50,
    // 75 and 100, and the whole flick takes 6 frames. With no moves the loop, and so the division,
    // is skipped.
    for (int i = 1; i <= moveFrames; ++i)
        m_plan.push_back({true, dk::TouchPhase::Moved,
                          from + (to - from) * (static_cast<float>(i) / static_cast<float>(moveFrames))});
    m_plan.push_back({true, dk::TouchPhase::Ended, to});
}

void Finger::Wait(int frames) {
    // A default step has `touch` false, so Feed uses up a frame without stating anything.
    for (int i = 0; i < frames; ++i)
        m_plan.push_back({});
}

void Finger::Feed(dk::Input& input) {
    if (m_plan.empty())
        return;
    const Step step = m_plan.front();
    m_plan.pop_front();
    if (step.touch)
        input.SetTouch(step.phase, step.at);
}

dk::Button* TappableButton(dk::Engine& engine, const char* name, glm::vec2& centre) {
    dk::GameObject* object = engine.Find(name);
    dk::Button* button = object ? object->GetComponent<dk::Button>() : nullptr;
    if (!button || !button->IsActiveAndEnabled() || !button->IsInteractable())
        return nullptr;
    centre = dk::ComputePlacement(*object).ScreenRect().Center();
    // `centre` is already written at this point, even when another object takes the hit and null
    // is returned.
    return dk::UiHitTest(engine, centre) == button ? button : nullptr;
}

std::string WhyNotTappable(dk::Engine& engine, const char* name) {
    dk::GameObject* object = engine.Find(name);
    // Find and the lookup that includes inactive objects together tell a hidden object from one
    // that does not exist.
    if (!object)
        return engine.FindIncludingInactive(name) ? "inactive" : "missing";
    dk::Button* button = object->GetComponent<dk::Button>();
    if (!button)
        return "no button";
    if (!button->IsActiveAndEnabled() || !button->IsInteractable())
        return "not interactable";
    const glm::vec2 centre = dk::ComputePlacement(*object).ScreenRect().Center();
    const dk::GameObject* top = dk::UiRaycast(engine, centre);
    return "under " + (top ? top->Name() : std::string("nothing that takes taps"));
}

} // namespace autoplay
