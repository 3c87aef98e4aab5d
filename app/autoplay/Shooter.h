#pragma once

#include "app/autoplay/Finger.h"
#include "platform/engine/Services.h"

#include <glm/glm.hpp>

namespace dk {
class Engine;
}
class BallScript;

namespace autoplay {

// How far the bot's aim strays: a normal error on the point the ball is sent to, in world units.
struct AimError {
    float sideways = 0.12f; // x
    float height = 0.40f;   // y of the release point
};

// Throws on a court: watches the player's hoop object "Rim" (position and velocity), takes a resting
// rack ball and plans the flick that sends it through the ring where the hoop will be when the ball
// arrives, off by a seeded error. It only reads the scene; the throw is a finger's flick. `dragZ` is
// the world z at which the court holds a dragged ball.
class Shooter {
public:
    Shooter(uint32_t seed, AimError error, float dragZ) : m_random(seed), m_error(error), m_dragZ(dragZ) {}

    // Once per frame before the engine runs it: follows the hoop and, when the finger is free, the
    // level clock runs and the pause since the last throw is over, plans the next flick.
    void Watch(dk::Engine& engine, Finger& finger);
    void NewLevel(); // a fresh scene: forget the hoop's last position
    long long Throws() const { return m_throws; }

private:
    BallScript* RestingBall(dk::Engine& engine, float nearX) const;
    bool PlanThrow(dk::Engine& engine, Finger& finger);
    float Normal(); // standard normal draw from the bot's own random source

    dk::Random m_random;
    AimError m_error;
    float m_dragZ;
    bool m_seenRim = false;
    glm::vec3 m_rimPosition{0.0f};
    glm::vec3 m_rimVelocity{0.0f};
    int m_pauseFrames = 0;
    long long m_throws = 0;
};

} // namespace autoplay
