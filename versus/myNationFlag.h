#pragma once

#include "platform/engine/Behaviour.h"

// The player's flag: "UI/etc/middle/" + sNation, or the "none" flag.
class myNationFlag : public dk::Behaviour {
public:
    void FirstFrame() override;
};
