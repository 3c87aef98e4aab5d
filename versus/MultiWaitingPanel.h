#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Sequence.h"

namespace dk {
class GameObject;
}

// The waiting panel of the main menu's versus tab: its cancel button, and the 8-second fallback to a
// computer opponent while no remote opponent has been confirmed.
class MultiWaitingPanel : public dk::Behaviour {
public:
    static constexpr float kFallbackSeconds = 8.0f; // scaled time from the panel's opening

    dk::GameObject* _cancelBt = nullptr;

    // The panel opens: a search begins, whose match start may take the stake.
    void Enabled() override;

    // Shows or hides the cancel button.
    void activeChange(bool bActive);
    // Arms the fallback: AIStartGame makes up a computer opponent after kFallbackSeconds.
    void AIModeMulti();
    // The match is confirmed: the fallback is abandoned, so it can never overtake the match.
    void AbandonFallback();

private:
    dk::Sequence AIStartGame();
};
