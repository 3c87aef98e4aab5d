#pragma once

#include "platform/engine/Behaviour.h"

namespace dk {
class GameObject;
class OneShotAnimation;
} // namespace dk

// The gift animation of the reward-code panel: when it has played it shows the reward popup, hides
// its own object and rewinds, so that it plays again the next time the panel is shown.
class GiftPlumeAnim : public dk::Behaviour {
public:
    dk::GameObject* _rewardPopup = nullptr;

    // Takes the animation on its own object.
    void Created() override;
    void EveryFrame() override;

private:
    dk::OneShotAnimation* m_animation = nullptr;
};
