#pragma once

#include <glm/glm.hpp>

namespace dk {
class Camera;
}

namespace autoplay {

// The flight of a thrown ball as the physics world integrates it: a fixed step, gravity added to the
// velocity, then the linear damping, then the move.
struct Flight {
    float speed = 27.0f; // units per second along the throw direction
    glm::vec3 direction{0.0f, 0.891f, 0.454f};
    glm::vec3 gravity{0.0f, -60.0f, 0.0f};
    float linearDamping = 0.0f; // fraction of speed lost per second
    float step = 0.02f;         // seconds per physics step

    // Where the ball is, relative to its launch point, when it has travelled `forward` units along z;
    // the time it took in .w. A flight that never gets that far gives w < 0.
    glm::vec4 AtForward(float forward) const;
};

// Screen pixel (origin bottom-left) at which a finger holds a dragged ball at world point (x, y): the
// ball goes to the point under the finger at `dragDepth` from the camera, with its z replaced.
// Solved by Newton steps on the camera's own ScreenToWorldPoint, so any camera tilt is honoured.
glm::vec2 FingerForHeldBall(const dk::Camera& camera, const glm::vec2& worldXY, float dragDepth, float dragZ);

// The release point of a throw from the drag plane at `dragZ` whose ball centre passes `target` on
// the way down: its world x and y.
glm::vec2 LaunchFor(const Flight& flight, const glm::vec3& target, float dragZ);

} // namespace autoplay
