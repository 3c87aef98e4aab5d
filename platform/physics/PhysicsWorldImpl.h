#pragma once

// Internal to platform/physics: the records the world keeps for its colliders and bodies, and the
// world's implementation, split by phase over PhysicsWorld.cpp (registration, public calls),
// PhysicsWorld_Sync.cpp (before the step) and PhysicsWorld_Pairs.cpp (after the step).

#include "platform/physics/BulletShapes.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>
#include <memory>
#include <vector>

namespace dk {

struct BodyNode;

enum class Role {
    Static,    // its own Bullet object, never moved so far
    Kinematic, // its own Bullet object moved by code (kinematic Rigidbody, or a static one that moved)
    Trigger,   // its own Bullet object without contact response
    BodyPart,  // part of a dynamic Rigidbody's Bullet body
};

inline int LayerGroup(int layer) {
    return PhysicsSettings::ValidLayer(layer) ? static_cast<int>(1u << layer) : 0;
}

// What a Bullet collision object stands for; set as its user pointer.
struct ObjectTag {
    ColliderNode* collider = nullptr; // the object of one collider
    BodyNode* body = nullptr;         // the body of a dynamic Rigidbody
    const Rigidbody* owner = nullptr; // the Rigidbody its colliders belong to, if any
    bool dynamic = false;             // moved by the simulation (a trigger counts when its body is)
};

struct ColliderNode {
    Collider* collider = nullptr;
    uint64_t serial = 0;
    Rigidbody* attached = nullptr; // resolved attachedRigidbody, registered with this world
    Role role = Role::Static;
    bool built = false;
    bool moved = false; // a static collider that code has moved: kinematic from then on
    ColliderGeometry geometry;
    glm::vec3 scale{1.0f};
    int layer = 0;
    PhysicMaterial material;
    bullet::ColliderShape shape;
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btCollisionObject> object; // own Bullet object unless a body part
    bullet::Frame placed;                      // last frame handed to Bullet
    BodyNode* body = nullptr;                  // when a body part
    ObjectTag tag;

    // Back to a newly made node, but the shape's lists keep their capacity: a collider switched off
    // and on again (a ball picked up and thrown) reuses a spare node without allocating.
    void Reset() {
        bullet::ColliderShape kept = std::move(shape);
        *this = ColliderNode{};
        shape = std::move(kept);
    }
};

struct BodyNode {
    Rigidbody* rigidbody = nullptr;
    uint64_t serial = 0;
    std::vector<ColliderNode*> parts;      // serial order
    std::vector<ColliderNode*> childOwner; // collider of each child of the body's shape
    std::vector<bullet::Frame> partFrames; // each part's frame relative to the body, as built
    bool partsOnBodyObject = true;         // no part lives on a child object
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    bool dirty = true;
    ObjectTag tag;
    int layer = 0;
    glm::vec3 readPosition{0.0f}; // the object's placement as read right after the last write-back
    glm::quat readRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 pushedVelocity{0.0f};
    glm::vec3 pushedAngularVelocity{0.0f};
    float mass = 1.0f;
    float linearDamping = 0.0f;
    float angularDamping = 0.0f;
    bool useGravity = true;
    btTransform previousStart = btTransform::getIdentity(); // pose before the previous step
    btTransform stepStart = btTransform::getIdentity();     // pose before the current step
    float ccdThreshold = 0.0f;                              // 0: no continuous collision
};

inline ColliderNode* ColliderAt(const ObjectTag& tag, int childIndex) {
    if (tag.collider)
        return tag.collider;
    const auto& owners = tag.body->childOwner;
    if (owners.empty())
        return nullptr;
    if (owners.size() == 1 || childIndex < 0 || childIndex >= static_cast<int>(owners.size()))
        return owners.front();
    return owners[childIndex];
}

inline const ObjectTag* TagOf(const btCollisionObject* object) {
    return object ? static_cast<const ObjectTag*>(object->getUserPointer()) : nullptr;
}
// Pairs meet when their layers collide, at least one side moves freely and they do not belong to
// the same Rigidbody.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0 ||
            (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0)
            return false;
        const ObjectTag* a = TagOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const ObjectTag* b = TagOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (!a || !b)
            return true;
        return (a->dynamic || b->dynamic) && (a->owner == nullptr || a->owner != b->owner);
    }
};

// Bullet's continuous collision both clamps a fast body's motion at the time of impact and adds
// predictive contacts that the solver treats without bounciness, which turns every fast bounce
// dead. This world keeps only the clamping: the clamped body meets the surface in the next step at
// full speed and bounces as the two materials say.
class ClampingDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void createPredictiveContacts(btScalar) override { releasePredictiveContacts(); }
};

struct PhysicsWorld::Impl {
    Impl(PhysicsWorld& owner, Engine& engine, std::shared_ptr<PhysicsSettings> settings);
    ~Impl();

    // registration
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& rigidbody);
    void Remove(Rigidbody& rigidbody);

    // before the step
    void Prepare();
    void RefreshFilters();
    void ResolveAttachments();
    Role RoleOf(const ColliderNode& node) const;
    void CheckCollider(ColliderNode& node);
    void Rebuild(ColliderNode& node, const ColliderGeometry& geometry, const glm::vec3& scale, Role role);
    void CreateObject(ColliderNode& node, const bullet::Frame& frame);
    void Detach(ColliderNode& node);
    void Place(ColliderNode& node);
    void ApplyMaterial(ColliderNode& node);
    void SetFilter(btCollisionObject& object, int layer);
    void RemoveBody(BodyNode& body);
    void BuildBody(BodyNode& body);
    void SyncBody(BodyNode& body);
    bool PartFramesChanged(const BodyNode& body) const;

    // after the step
    void WriteBack();
    void GatherPairs();
    void Sight(ColliderNode& a, ColliderNode& b, bool trigger, bool touching, bool near);
    float EntryAge(const ColliderNode& trigger, const ColliderNode& other) const;
    void SweepFastBodiesThroughTriggers();
    void Deliver(Collider& self, Collider& other, bool trigger, const PairEvent& event);
    bool Live(const Collider* collider, uint64_t serial) const;

    PhysicsWorld& owner;
    Engine& engine;
    std::shared_ptr<PhysicsSettings> settings;

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    ClampingDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter filter;

    std::vector<std::unique_ptr<ColliderNode>> colliders;  // serial order
    std::vector<std::unique_ptr<ColliderNode>> spareNodes; // of removed colliders, for reuse
    std::vector<std::unique_ptr<BodyNode>> bodies;         // serial order
    ContactTracker tracker;
    std::vector<PairEvent> pending;
    std::vector<PairEvent> delivering; // spare buffer for DispatchEvents, kept for its capacity
    uint64_t nextSerial = 1;
    uint64_t matrixRevision = 0;
    bool attachmentsDirty = true;
    Profile profile;
};

} // namespace dk
