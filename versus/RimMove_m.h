#pragma once

#include "platform/engine/Behaviour.h"

#include <glm/glm.hpp>

namespace dk {
class GameObject;
class Transform;
} // namespace dk
class GoalInCheck;

// The player's rim in the versus scene: dressed by the rim-size upgrade when created, it stands still
// until the player's score reaches 30 and then sweeps along the world x axis, 1.2 units either side
// of its home, at 2 * fRimSpeed units per second.
class RimMove_m : public dk::Behaviour {
public:
    static constexpr int kMoveFromScore = 30;
    static constexpr float kSwing = 1.2f; // world units either side of the home position
    static constexpr float kSnap = 0.01f; // within this of home the rim is put exactly there

private:
    GoalInCheck* _score = nullptr;
    int _moveDirection = 0; // 0 moves right, 1 moves left
    dk::Transform* _transform = nullptr;
    glm::vec3 saveCenter{0.0f};

public:
    dk::GameObject* _rimCenter = nullptr; // marks the home position

    void Created() override;
    void FirstFrame() override;
    void EveryFrame() override;

    int MoveDirection() const { return _moveDirection; }
};
