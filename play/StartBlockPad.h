#pragma once

#include "platform/engine/Behaviour.h"

namespace dk {
class AudioSource;
class Transform;
} // namespace dk

// The pad in front of the hoop at a level's start: two seconds after its first frame it plays its
// sound and swings about its own x axis at 90 degrees per second; on the first frame that its world
// angle about x lies in [11, 20] degrees it starts the level clock (bTimeCountStart) and switches its
// object off.
class StartBlockPad : public dk::Behaviour {
public:
    static constexpr float kWaitSeconds = 2.0f;       // scaled game time before the swing
    static constexpr float kSwingPerFrameAt60 = 1.5f; // degrees per 1/60 s, so 90 degrees per second
    static constexpr float kStopFromDegrees = 11.0f;
    static constexpr float kStopToDegrees = 20.0f;

    float m_fspeed = 0.0f; // set by the scene; not used
private:
    int m_iIsMoveState = 0; // -1 while swinging, 0 otherwise
    dk::Transform* m_tTransform = nullptr;
    dk::AudioSource* StartSound = nullptr;

public:
    void FirstFrame() override;
    void EveryFrame() override;

    bool IsSwinging() const { return m_iIsMoveState == -1; }

private:
    dk::Sequence startMove();
};
