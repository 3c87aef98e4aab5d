#pragma once

#include "platform/engine/Behaviour.h"
#include "play/InputType.h"

#include <array>
#include <glm/glm.hpp>
#include <limits>
#include <memory>

namespace dk {
class AudioSource;
class Rigidbody;
class SphereCollider;
class Transform;
struct AudioClip;
} // namespace dk

// One ball of the rack. A finger on the ball picks it up, the ball follows the finger in the lower
// half of the screen, and the release throws it along a fixed direction 63 degrees above the forward
// axis with a speed from the drag length and the finger's speed. The ball keeps the clean-shot flag of
// its flight and reports the goal's points when the goal asks.
class BallScript : public dk::Behaviour {
public:
    static constexpr float kCatchReach = 16.5f;   // world units of the pick-up ray
    static constexpr float kDragDepth = 14.0f;    // world units from the camera of the drag plane
    static constexpr float kDragZ = -10.0f;       // world z of a held ball in the single-player scene
    static constexpr float kDragZVersus = -11.0f; // world z of a held ball in the versus scene
    static constexpr float kThrowAngle = 63.0f;   // degrees above the forward axis
    static constexpr float kBackSpin = 500.0f;    // degrees per second about the world x axis
    // Catch and throw heights and finger speeds are measured on a screen this high.
    static constexpr float kScreenScaleY = 1280.0f;
    static constexpr int kIgnoredLayer = 10; // balls do not collide with what lies on this layer
    // Seconds: finger movement older than this at the release does not count (about 100 ms; six
    // 60-Hz frames).
    static constexpr float kFlickWindow = 0.11f;
    // Seconds: a finger lifted this soon after its last movement counts as lifted while moving.
    static constexpr float kLiftGrace = 0.07f;
    static constexpr float kStillSpeed = 0.5f; // record units: slower than this is a finger at rest

private:
    dk::Rigidbody* _rigidbody = nullptr;
    dk::Transform* _transform = nullptr;
    dk::SphereCollider* _ballCollider = nullptr;
    glm::vec3 _ballposition{0.0f}; // world position while dragged
    bool _isThrowing = false;      // in flight after a throw, not landed yet: cannot be caught
    bool _isBackSpin = false;
    glm::vec3 _catchPosition{0.0f}; // screen x in pixels, y scaled to kScreenScaleY, z as received
    glm::vec3 _throwPosition{0.0f};
    bool _ballDrag = false;   // held
    float winSizeY = 1280.0f; // screen height in pixels

public:
    float catchDistance = 555.0f; // reach of the pick-up test; every test sets it to kCatchReach first
    float ShootBasePower = 25.0f; // base speed of a throw, units per second
    float ShootPowerGap = 10.0f;  // weight of the drag length in the throw power
    bool _isCleanShot = false;    // the flight has touched neither rim, backboard nor land

private:
    dk::AudioSource* _Audio = nullptr;
    std::shared_ptr<const dk::AudioClip> _bounceSound;
    std::shared_ptr<const dk::AudioClip> _shootSound;
    int bounceCount = 99; // landings since the last pick-up; 99 before the first

public:
    // The finger's movement while dragging, newest in slot 0, one frame a slot (at most one 60-Hz
    // frame's worth above 60 Hz): (x, y, flag), flag -1 free, 1 used. x and y are speeds in
    // units of a screen 1280 high per 1/60 s, so one flick records the same values at any frame rate
    // and screen size (on a 1280-high screen at 60 frames per second: pixels per frame).
    std::array<glm::vec3, 10> _saveDeltaPos;

    // Where a ball may be, in world units; scene data (the court builder sets it). The defaults limit
    // nothing.
    struct CourtBounds {
        // The lowest height of a held ball's centre: the floor's top under the drag plane plus the
        // ball's radius. A finger low on the screen would otherwise put the ball into the floor.
        float heldMinY = std::numeric_limits<float>::lowest();
        // How far from the middle (world x 0) a held ball's centre may go: inside the side walls.
        float heldMaxAbsX = std::numeric_limits<float>::max();
        // A ball whose centre leaves this box (fallen below the floor, far outside the walls) has
        // left the court; it is put back at its rack place, at rest.
        glm::vec3 inMin{std::numeric_limits<float>::lowest()};
        glm::vec3 inMax{std::numeric_limits<float>::max()};
    };
    CourtBounds courtBounds;

private:
    // For each slot of _saveDeltaPos: when it was recorded and how long its movement took.
    struct MovementSample {
        double recordedAt = 0.0; // seconds of unscaled engine time
        float frames = 1.0f;     // the movement's duration in 60-Hz frames
    };
    std::array<MovementSample, 10> _saveDeltaTime{};
    long long _lastRecordedFrame = -1; // the engine frame whose movement slot 0 holds

public:
    BallScript();

    void Created() override;
    void FirstFrame() override;
    void EveryFrame() override;
    void ContactBegan(dk::Collider& other) override;
    void Destroyed() override;

    // The touch callback subscribed to the scene's input object.
    void touchEvent(InputType type, int phase, glm::vec3 pos, int id);
    // Reports the goal's points to the scene's score keeper: 3 for a clean shot, else 2.
    void IsCleanShoot();

    // Read-outs for tests and the console.
    bool IsThrowing() const { return _isThrowing; }
    bool IsHeld() const { return _ballDrag; }
    bool IsBackSpin() const { return _isBackSpin; }
    int BounceCount() const { return bounceCount; }

    // Throw direction: the forward axis turned 63 degrees up about the x axis.
    static glm::vec3 ThrowDirection();

private:
    void PickUp(const glm::vec3& pos);
    void Drag(const glm::vec3& pos);
    void Release(const glm::vec3& pos);
    void ballShoot();
    bool CatchTest(const glm::vec3& pos);
    bool TouchesBlocked() const;
    void RecordMovement(const glm::vec2& delta);
    float ReadFingerSpeed(int& read);
    void PlaceUnderFinger(const glm::vec3& pos);
    void PlayOnBall(const std::shared_ptr<const dk::AudioClip>& clip, float volume);
    void PlayRimSound();
    float ScreenHeight() const;
    // A free ball that has left the court goes back to its rack place, at rest.
    void ReturnIfOutOfCourt();

    glm::vec3 _rackPosition{0.0f}; // world position of the ball at its first frame: its place in the rack
};
