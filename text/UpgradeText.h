#pragma once

#include "platform/engine/Behaviour.h"

namespace dk {
class GameObject;
}

// The three upgrade descriptions of the shop, in the player's language, written once on the first
// frame in this order: ball count, rim size, bonus. Each object carries a text element; an unknown
// language index leaves all three as the scene has them.
class UpgradeText : public dk::Behaviour {
public:
    dk::GameObject* _ballUpText = nullptr;
    dk::GameObject* _sizeUpText = nullptr;
    dk::GameObject* _bonusText = nullptr;

    void FirstFrame() override;
};
