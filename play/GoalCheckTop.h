#pragma once

#include "platform/engine/Behaviour.h"

class GoalInCheck;

namespace dk {
class GameObject;
}

// The hoop's upper trigger: a ball that enters it becomes the one the lower trigger waits for, and
// the net starts a swing (or a quicker repeat while it still swings).
class GoalCheckTop : public dk::Behaviour {
public:
    dk::GameObject* Net = nullptr; // carries the net's animation controller

    void Created() override;
    void TriggerEntered(dk::Collider& other) override;

private:
    void SwingNet();
    GoalInCheck* _goalInCheck = nullptr; // on the lower trigger, below this one
};
