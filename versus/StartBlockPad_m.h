#pragma once

#include "platform/engine/Behaviour.h"

namespace dk {
class AudioSource;
class GameObject;
class Transform;
} // namespace dk

// The versus scene's start pad: set swinging by the opening's camera, it turns about its own x axis
// until its angle lies in [11, 20] degrees; then the match clock starts and the opponent's court
// (OppStage) is hidden.
class StartBlockPad_m : public dk::Behaviour {
public:
    static constexpr float kSwingSpeed = 90.0f; // degrees per second
    static constexpr float kStopFromDegrees = 11.0f;
    static constexpr float kStopToDegrees = 20.0f;

    bool bIsMove = false;
    dk::Transform* _transform = nullptr;
    dk::GameObject* OppStage = nullptr;
    dk::AudioSource* StartSound = nullptr;

    void FirstFrame() override;
    void EveryFrame() override;
};
