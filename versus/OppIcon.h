#pragma once

#include "platform/engine/Behaviour.h"

// The opponent's picture slot: hidden from its first frame until the opponent reveal shows it.
class OppIcon : public dk::Behaviour {
public:
    void FirstFrame() override;
};
