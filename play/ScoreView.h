#pragma once

#include "platform/engine/Behaviour.h"

class GoalInCheck;

namespace dk {
class Text;
}

// The run's score on a text element, with at least three digits ("007"). Rebuilt only on goals.
class ScoreView : public dk::Behaviour {
public:
    void FirstFrame() override;

    // Refreshes the text from the scene's score keeper; called by name after every goal.
    void ScoreReText();

private:
    GoalInCheck* _goalInCheck = nullptr;
};
