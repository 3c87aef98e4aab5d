#pragma once

#include "platform/engine/Behaviour.h"

// The versus win rate in the text on its own object, written on its first frame: "100%" before any
// match, else wins / matches in percent, truncated ("33%" for 1 of 3).
class MainWinRate : public dk::Behaviour {
public:
    void FirstFrame() override;
};
