#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Resources.h"

#include <glm/glm.hpp>
#include <memory>

namespace dk {
class AudioSource;
class GameObject;
class Transform;
} // namespace dk

// The versus scene's opening swing: the camera rig flies down, out to the right and back to the
// player's position while the camera tilts up; when the rig has passed its local z 0 it settles at
// the world point (0, 0.1, 0) and the start pad begins to swing. Also starts the stage music.
class StartCameraMove : public dk::Behaviour {
public:
    static constexpr float kForwardSpeed = -6.44f; // units per second along its own forward axis
    static constexpr float kUpSpeed = -5.37f;      // along its own up axis
    static constexpr float kSideSpeed = 7.96f;     // along its own right axis; back left once past kTurnX
    static constexpr float kTurnX = 7.96f;         // local x at which the sideways move turns back
    static constexpr float kTiltSpeed = -15.1f;    // degrees per second about the camera's own x axis
    static constexpr glm::vec3 kRestPosition{0.0f, 0.1f, 0.0f}; // world position after the swing

    bool isStart = false; // the swing has begun
    bool isLeft = false;  // the sideways move goes back to the left
    dk::Transform* _transform = nullptr;
    int actionKind = 1; // 1 while the swing runs, 2 after
    dk::GameObject* _camera = nullptr;
    dk::AudioSource* _Audio = nullptr;
    std::shared_ptr<const dk::AudioClip> _bgm;

    void Created() override;
    void FirstFrame() override;
    void EveryFrame() override;

private:
    void EndSwing();
};
