#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Camera.h"
#include "platform/physics/PhysicMaterial.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace dk {

class Collider;
class PhysicsWorld;
class Rigidbody;
struct ColliderNode;

// Where a ray met a collider.
struct RaycastHit {
    glm::vec3 point{0.0f};  // world space
    glm::vec3 normal{0.0f}; // world space, unit length, facing the ray's origin
    float distance = 0.0f;  // world units from the ray's origin
    Collider* collider = nullptr;
};

// The shape of a collider in its object's local space, before the object's scale.
struct ColliderGeometry {
    enum class Kind { Sphere, Box, Ring };
    Kind kind = Kind::Sphere;
    glm::vec3 center{0.0f};
    // Sphere: (radius, 0, 0); box: full size along x, y, z; ring: (radius, tube radius, 0).
    glm::vec3 extent{0.0f};

    bool operator==(const ColliderGeometry&) const = default;
};

// A collision shape on a scene object. It takes part in the physics world while it is active
// (enabled, object active in the hierarchy); switching it off drops every contact it had, so
// switching it on again inside a trigger enters the trigger again.
//
// A collider belongs to the nearest active Rigidbody on its object or a parent object. Without
// one it is a static collider; moving its object by code still carries it along (it then moves
// like a kinematic body, pushing what it meets).
//
// Events: ContactBegan(other) when a solid collider starts touching another, TriggerEntered(other)
// when a collider enters a trigger, each once per new touching pair, after the physics step that
// began it. They reach the active behaviours of the collider's object and, when the collider
// belongs to a Rigidbody on another object, of that object too. Tag and layer of the other side
// are read through other.gameObject().
class Collider : public Behaviour {
public:
    ~Collider() override;

    bool isTrigger = false;  // reports entries, pushes nothing
    PhysicMaterial material; // ignored by triggers

    // The Rigidbody this collider moves with: the nearest active one on its object or a parent.
    Rigidbody* attachedRigidbody() const;

    // Casts the ray against this collider only, at its current placement, up to maxDistance
    // world units. A collider that is switched off is never hit.
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const;

    virtual ColliderGeometry Geometry() const = 0;

    void Enabled() override;
    void Disabled() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* m_world = nullptr; // the world this collider is registered with, if any
    ColliderNode* m_node = nullptr;  // its record in that world
};

} // namespace dk
