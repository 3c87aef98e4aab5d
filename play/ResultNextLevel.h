#pragma once

#include "platform/engine/Behaviour.h"

namespace dk {
class GameObject;
class Text;
} // namespace dk

// The target to reach next, each time the result is shown once the clock has run out: the current
// level's target after a fail, the next level's after a success.
class ResultNextLevel : public dk::Behaviour {
public:
    static constexpr float kClockOut = 0.01f; // seconds; above this the level is still running

    dk::GameObject* LevelText = nullptr; // carries the text; the own object when the scene sets none
    dk::Text* text = nullptr;

    void Enabled() override;
};
