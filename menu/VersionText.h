#pragma once

#include "platform/engine/Behaviour.h"

// "v " and the game's version name ("v 1.0.0") in the text on its own object, written when created.
class VersionText : public dk::Behaviour {
public:
    void Created() override;
};
