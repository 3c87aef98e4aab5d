#pragma once

#include "platform/engine/Behaviour.h"

namespace dk {
class GameObject;
}

// The reward popup: shows the diamonds a reward code brought each time it is shown.
class RewardGiftpanel : public dk::Behaviour {
public:
    dk::GameObject* RewardDiaText = nullptr; // text object

    void Enabled() override;
};
