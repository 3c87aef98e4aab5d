#pragma once

#include "platform/engine/Behaviour.h"

// A plain label "StageLevel : N" with the level number, written once on its first frame.
class TestCurrentLevel : public dk::Behaviour {
public:
    void FirstFrame() override;
};
