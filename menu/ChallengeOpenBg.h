#pragma once

#include "platform/engine/Behaviour.h"

namespace dk {
class GameObject;
}

// The unlock view of the stage popup: the stage's picture and its price.
class ChallengeOpenBg : public dk::Behaviour {
public:
    dk::GameObject* ThemaImg = nullptr;
    dk::GameObject* CostText = nullptr;

    // Fills the view for stage 1..6; any other value leaves it unchanged.
    void SetPopup(int stageKind);
};
