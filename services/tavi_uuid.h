#pragma once

#include "platform/engine/Behaviour.h"

// A behaviour that does nothing on its first frame or any other.
class tavi_uuid : public dk::Behaviour {
public:
    void FirstFrame() override {}
    void EveryFrame() override {}
};
