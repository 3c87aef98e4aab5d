#pragma once

#include "platform/engine/Behaviour.h"

namespace dk {
class Text;
}

// The upgrade bonus on the run's coins, "+ N", rewritten every frame. Computed apart from the credit, so
// the coins and the bonus shown can add up to one more than what is credited (100 and "+ 5" for 104).
class ResultBonusCoin : public dk::Behaviour {
public:
    dk::Text* text = nullptr;
    int coinBonus = 0;         // coins per goal of the stage; 0 outside stages 1 to 6
    float BonusPercent = 0.0f; // the bonus fraction of the upgrade level; 0 outside 0 to 5

    void FirstFrame() override;
    void EveryFrame() override;
};
