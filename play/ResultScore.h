#pragma once

#include "platform/engine/Behaviour.h"

namespace dk {
class Text;
}
class GoalInCheck;

// The run's score on the result screen, rewritten every frame.
class ResultScore : public dk::Behaviour {
public:
    dk::Text* text = nullptr;
    GoalInCheck* _score = nullptr;

    void FirstFrame() override;
    void EveryFrame() override;
};
