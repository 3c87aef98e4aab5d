#pragma once

#include "platform/engine/Engine.h"
#include "platform/engine/Physics.h"
#include "platform/physics/PhysicsSettings.h"

#include <glm/glm.hpp>
#include <memory>

namespace dk {

class Collider;
class Rigidbody;

// The Bullet world of one scene. The engine makes a fresh one for every scene load through the
// factory below (Bullet is reproducible run to run only from a newly built world); gravity and
// the layer collision matrix live in PhysicsSettings and carry over from world to world.
//
// One Step is exactly one Bullet step of dt seconds (no substeps, no interpolation):
// 1. colliders and bodies switched on, off or changed since the last step are rebuilt;
// 2. placements moved by code are pushed: dynamic bodies teleport, kinematic bodies and moved
//    static colliders travel with the velocity of their motion, triggers follow;
// 3. Bullet steps. A body that would move more than half its inner radius is swept along its path
//    and stopped at the first surface it meets, so it cannot pass through thin shapes (a rim's
//    tube); it bounces off that surface in the next step, at full speed;
// 4. dynamic bodies write position, rotation and velocities back;
// 5. touching pairs are gathered from Bullet's contact manifolds (plus a swept test of fast bodies
//    against triggers) and compared with the previous step's; DispatchEvents then delivers the
//    pairs that began: contacts first, then trigger entries in the order they happened (a ball
//    dropping through two stacked triggers within one step enters the upper one first). A pair
//    whose collider was switched off by an earlier handler is skipped.
// Only pairs with at least one dynamic body meet; colliders of the same Rigidbody never meet.
class PhysicsWorld : public PhysicsServer {
public:
    PhysicsWorld(Engine& engine, std::shared_ptr<PhysicsSettings> settings);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The engine's current physics world, or null when it has none (no physics factory installed).
    static PhysicsWorld* Of(Engine& engine);
    // For Engine::SetPhysicsFactory. Every world it makes shares the one settings object.
    static Engine::PhysicsFactory Factory(std::shared_ptr<PhysicsSettings> settings = nullptr);

    void SetGravity(const glm::vec3& gravity); // units per second squared
    glm::vec3 Gravity() const;
    // Switches collisions between two layers (0..31) off or on again, in both directions, for this
    // world and every later one. Out-of-range layers are ignored.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    PhysicsSettings& Settings();

    void Step(float dt) override;
    void DispatchEvents() override;

    // Where the time of the steps went, for benchmarks and the console.
    struct Profile {
        long long steps = 0;
        double bulletSeconds = 0.0; // inside Bullet's step
        double syncSeconds = 0.0;   // pushing placements in, writing poses back, gathering pairs
        double eventSeconds = 0.0;  // delivering events, handlers included
        double OverheadRatio() const {
            return bulletSeconds > 0.0 ? (syncSeconds + eventSeconds) / bulletSeconds : 0.0;
        }
    };
    const Profile& profile() const;
    void ResetProfile();

    int ColliderCount() const; // registered and active
    int BodyCount() const;     // dynamic bodies taking part

private:
    friend class Collider;
    friend class Rigidbody;
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);

    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace dk
