#pragma once

#include "platform/engine/Behaviour.h"

namespace dk {
class GameObject;
}

// The start view of the stage popup: the stage's picture and its best score.
class ChallengeStartBg : public dk::Behaviour {
public:
    dk::GameObject* themaImg = nullptr;
    dk::GameObject* HighScoreText = nullptr;

    // Fills the view for stage 1..6; any other value leaves it unchanged.
    void SetPopup(int stageKind);
};
