#pragma once

#include "platform/engine/Behaviour.h"

#include <glm/glm.hpp>

namespace dk {

class PhysicsWorld;
struct BodyNode;

// Makes its object a moving body. Dynamic bodies (isKinematic false) are moved by the world: each
// step writes their position, rotation, velocity and angular velocity back into the object and
// these fields. Kinematic bodies are moved by code through the object's transform; the world gives
// them the velocity of that motion, so they push what they meet.
//
// The body's shape is the union of its solid colliders: those on its object and on child objects
// without a Rigidbody of their own. A dynamic body with no active solid collider takes no part in
// the world (it neither falls nor collides) until one is switched on again; its fields keep their
// values meanwhile.
//
// The body collides as its object's layer; colliders on child objects share it.
//
// Every field may be changed at any time; the world reads them before each step. Moving the
// object by code teleports the body there, keeping its velocity.
class Rigidbody : public Behaviour {
public:
    ~Rigidbody() override;

    float mass = 1.0f;               // > 0; the inertia follows from the colliders
    glm::vec3 velocity{0.0f};        // world units per second
    glm::vec3 angularVelocity{0.0f}; // radians per second, world axes
    bool isKinematic = false;
    bool useGravity = true;
    float linearDamping = 0.0f;   // fraction of speed lost per second, 0..1
    float angularDamping = 0.05f; // fraction of spin lost per second, 0..1

    // Forces and torques for the next step only, in world space (newtons-like units).
    void AddForce(const glm::vec3& force) { m_force += force; }
    void AddTorque(const glm::vec3& torque) { m_torque += torque; }

    // True while the body rests and the world skips it; touching it by code wakes it.
    bool IsSleeping() const { return m_sleeping; }

    void Enabled() override;
    void Disabled() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* m_world = nullptr; // the world this body is registered with, if any
    BodyNode* m_node = nullptr;      // its record in that world
    glm::vec3 m_force{0.0f};
    glm::vec3 m_torque{0.0f};
    bool m_sleeping = false;
};

} // namespace dk
