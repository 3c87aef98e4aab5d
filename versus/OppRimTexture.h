#pragma once

#include "platform/engine/Behaviour.h"

#include <cstdint>

namespace dk {
class GameObject;
}

// Dresses a rim for a rim-size level: the ring picture of the level on its mesh and the level's
// growth added to its local x and y scale. A level outside the table leaves the rim as built.
void DressRimForLevel(dk::GameObject& rim, int32_t rimSizeLevel);

// The opponent's rim, dressed by the opponent's rim-size level when created. Nothing moves it.
class OppRimTexture : public dk::Behaviour {
public:
    dk::GameObject* Net = nullptr; // scene data: the opponent's net, given the same ring picture

    void Created() override;
};
