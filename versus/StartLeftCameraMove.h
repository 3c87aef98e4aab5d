#pragma once

#include "platform/engine/Behaviour.h"

namespace dk {
class Transform;
}

// Part of the opening: turns its object to the left about the world's vertical axis until its own
// turn about that axis, read in 0..360 degrees, is at kStopAngle or below; then it stops for good.
class StartLeftCameraMove : public dk::Behaviour {
public:
    static constexpr float kTurnSpeed = -15.1f;  // degrees per second
    static constexpr float kStopAngle = 333.07f; // degrees

    bool bIsStart = false;
    dk::Transform* _transform = nullptr;

    void FirstFrame() override;
    void EveryFrame() override;
};
