#pragma once

#include "platform/engine/Behaviour.h"

// The result screen's rewarded-video button: its picture in the player's language, usable only while a
// video is ready; once pressed it stays disabled for the rest of this result screen.
class RewardADBt : public dk::Behaviour {
public:
    void FirstFrame() override;

    void ShowRewardAD();
};
