#pragma once

#include "platform/engine/Behaviour.h"

#include <optional>

namespace dk {
class GameObject;
}

// The menu's two clocks: the gift countdown (ten minutes from the last receipt, "09:05") and the
// double-coin event countdown ("29:5"), both from the local clock.
class GiftAndEventTimer : public dk::Behaviour {
public:
    dk::GameObject* _giftTime = nullptr;       // text object of the gift countdown
    dk::GameObject* _EventTimerBox = nullptr;  // the event countdown box; its text is a child
    dk::GameObject* _EventDoubleImg = nullptr; // the event picture beside it

    // Shows the event box while the stored event has not ended.
    void FirstFrame() override;
    void EveryFrame() override;

private:
    void GiftCountdown();
    void EventCountdown();
    void ShowEvent(bool shown);

    std::optional<long long> m_eventLeft; // seconds the event had left at the last frame it ran
};
