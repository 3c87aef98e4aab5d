#pragma once

#include "platform/engine/Behaviour.h"

namespace dk {
class Text;
}

// The run's coins before the upgrade bonus (goals times the stage's coin rate), rewritten every frame.
class ResultCoin : public dk::Behaviour {
public:
    dk::Text* text = nullptr;
    int coinBonus = 0; // coins per goal of the stage; 0 outside stages 1 to 6

    void FirstFrame() override;
    void EveryFrame() override;
};
