#pragma once

#include "platform/engine/Behaviour.h"

// Gives another part of the hoop (the net) the ring picture of the rim-size upgrade.
class NetTexture : public dk::Behaviour {
public:
    void Created() override;
};
