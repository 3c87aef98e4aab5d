#pragma once

#include "platform/engine/Behaviour.h"

namespace dk {
class Button;
}

// The main menu's rewarded-video button. It starts disabled when no video is ready and disables
// itself once pressed; it stays so until the menu is built again, even when the next video loads.
class RewardADBt_Main : public dk::Behaviour {
public:
    void FirstFrame() override;

    // The button's handler: marks the video as used and shows it.
    void ShowRewardAD();

private:
    dk::Button* OwnButton() const;
};
