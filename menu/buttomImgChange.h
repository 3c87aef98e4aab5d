#pragma once

#include "platform/engine/Behaviour.h"

namespace dk {
class GameObject;
}

// Holds the six stage buttons and refreshes them all, in order 1 to 6, whenever its object is
// enabled and after a successful sign-in.
class buttomImgChange : public dk::Behaviour {
public:
    dk::GameObject* stageOneButton = nullptr; // objects carrying Stage_one_highScore ... Stage_six_highScore
    dk::GameObject* stageTwoButton = nullptr;
    dk::GameObject* stageThreeButton = nullptr;
    dk::GameObject* stageFourButton = nullptr;
    dk::GameObject* stageFiveButton = nullptr;
    dk::GameObject* stageSixButton = nullptr;

    void Enabled() override;
    void ButtonImageSet();
};
