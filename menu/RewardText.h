#pragma once

#include "platform/engine/Behaviour.h"

// The player's code for the reward-code service: the last group of the device identifier, written
// on its first frame. An identifier without five "-" groups leaves the scene's text.
class RewardText : public dk::Behaviour {
public:
    void FirstFrame() override;
};
