#include "platform/physics/PhysicsWorld.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/BulletShapes.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include <chrono>
#include <cmath>
#include <mutex>

namespace dk {

using bullet::ColliderShape;
using bullet::Frame;
using bullet::ToBt;
using bullet::ToGlm;

namespace {
// World units a touching pair may drift apart and still count as touching (resting and rolling
// contacts flicker around zero distance).
constexpr float kContactSlop = 0.01f;
// Continuous collision starts when one step would move a body further than this share of its inner
// radius; the sweep uses a ball of the second share, slightly inside the shape.
constexpr float kCcdThresholdShare = 0.5f;
constexpr float kCcdSweptShare = 0.9f;
// Below these speeds (units and radians per second) for two seconds a body falls asleep.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;
constexpr float kMinMass = 1e-3f;

enum class Role {
    Static,    // its own Bullet object, never moved so far
    Kinematic, // its own Bullet object moved by code (kinematic Rigidbody, or a static one that moved)
    Trigger,   // its own Bullet object without contact response
    BodyPart,  // part of a dynamic Rigidbody's Bullet body
};

using StepClock = std::chrono::steady_clock;
double Seconds(StepClock::time_point from, StepClock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

int LayerGroup(int layer) {
    return PhysicsSettings::ValidLayer(layer) ? static_cast<int>(1u << layer) : 0;
}
} // namespace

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
    ColliderShape shape;
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btCollisionObject> object; // own Bullet object unless a body part
    Frame placed;                              // last frame handed to Bullet
    BodyNode* body = nullptr;                  // when a body part
    ObjectTag tag;
};

struct BodyNode {
    Rigidbody* rigidbody = nullptr;
    uint64_t serial = 0;
    std::vector<ColliderNode*> parts;      // serial order
    std::vector<ColliderNode*> childOwner; // collider of each child of the body's shape
    std::vector<Frame> partFrames;         // each part's frame relative to the body, as built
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

namespace {
ColliderNode* ColliderAt(const ObjectTag& tag, int childIndex) {
    if (tag.collider)
        return tag.collider;
    const auto& owners = tag.body->childOwner;
    if (owners.empty())
        return nullptr;
    if (owners.size() == 1 || childIndex < 0 || childIndex >= static_cast<int>(owners.size()))
        return owners.front();
    return owners[childIndex];
}

const ObjectTag* TagOf(const btCollisionObject* object) {
    return object ? static_cast<const ObjectTag*>(object->getUserPointer()) : nullptr;
}

// Both surfaces count equally: averages for bounciness and friction.
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * 0.5f;
}
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * 0.5f;
}
// Bodies of several colliders: the material of the collider that was actually hit.
bool CombinePerCollider(btManifoldPoint& point, const btCollisionObjectWrapper* wrapA, int, int indexA,
                        const btCollisionObjectWrapper* wrapB, int, int indexB) {
    const ObjectTag* tagA = TagOf(wrapA->getCollisionObject());
    const ObjectTag* tagB = TagOf(wrapB->getCollisionObject());
    if (!tagA || !tagB)
        return false;
    const ColliderNode* a = ColliderAt(*tagA, indexA);
    const ColliderNode* b = ColliderAt(*tagB, indexB);
    if (!a || !b)
        return false;
    point.m_combinedFriction = (a->material.friction + b->material.friction) * 0.5f;
    point.m_combinedRestitution = (a->material.bounciness + b->material.bounciness) * 0.5f;
    return true;
}

void InstallCombineRules() {
    static std::once_flag once;
    std::call_once(once, [] {
        gCalculateCombinedRestitutionCallback = &AverageRestitution;
        gCalculateCombinedFrictionCallback = &AverageFriction;
        gContactAddedCallback = &CombinePerCollider;
    });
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

bool AabbsOverlap(const btVector3& minA, const btVector3& maxA, const btVector3& minB,
                  const btVector3& maxB) {
    return minA.x() <= maxB.x() && maxA.x() >= minB.x() && minA.y() <= maxB.y() && maxA.y() >= minB.y() &&
           minA.z() <= maxB.z() && maxA.z() >= minB.z();
}
} // namespace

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
    void CreateObject(ColliderNode& node, const Frame& frame);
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
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter filter;

    std::vector<std::unique_ptr<ColliderNode>> colliders; // serial order
    std::vector<std::unique_ptr<BodyNode>> bodies;        // serial order
    ContactTracker tracker;
    std::vector<PairEvent> pending;
    uint64_t nextSerial = 1;
    uint64_t matrixRevision = 0;
    bool attachmentsDirty = true;
    Profile profile;
};

PhysicsWorld::Impl::Impl(PhysicsWorld& owner_, Engine& engine_, std::shared_ptr<PhysicsSettings> settings_)
    : owner(owner_), engine(engine_), settings(std::move(settings_)) {
    InstallCombineRules();
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.setForceUpdateAllAabbs(false);
    world.setGravity(ToBt(settings->gravity));
    world.setApplySpeculativeContactRestitution(true);
    matrixRevision = settings->MatrixRevision();
}

PhysicsWorld::Impl::~Impl() {
    for (auto& node : colliders) {
        Detach(*node);
        if (node->collider->m_world == &owner) {
            node->collider->m_world = nullptr;
            node->collider->m_node = nullptr;
        }
    }
    for (auto& body : bodies) {
        RemoveBody(*body);
        if (body->rigidbody->m_world == &owner) {
            body->rigidbody->m_world = nullptr;
            body->rigidbody->m_node = nullptr;
        }
    }
}

// --- registration -----------------------------------------------------------------------------

void PhysicsWorld::Impl::Add(Collider& collider) {
    if (collider.m_world == &owner)
        return;
    auto node = std::make_unique<ColliderNode>();
    node->collider = &collider;
    node->serial = nextSerial++;
    collider.m_world = &owner;
    collider.m_node = node.get();
    colliders.push_back(std::move(node));
    attachmentsDirty = true;
}

void PhysicsWorld::Impl::Remove(Collider& collider) {
    if (collider.m_world != &owner)
        return;
    ColliderNode* node = collider.m_node;
    Detach(*node);
    tracker.Forget(node->serial);
    collider.m_world = nullptr;
    collider.m_node = nullptr;
    std::erase_if(colliders, [node](const std::unique_ptr<ColliderNode>& n) { return n.get() == node; });
}

void PhysicsWorld::Impl::Add(Rigidbody& rigidbody) {
    if (rigidbody.m_world == &owner)
        return;
    auto body = std::make_unique<BodyNode>();
    body->rigidbody = &rigidbody;
    body->serial = nextSerial++;
    rigidbody.m_world = &owner;
    rigidbody.m_node = body.get();
    bodies.push_back(std::move(body));
    attachmentsDirty = true;
}

void PhysicsWorld::Impl::Remove(Rigidbody& rigidbody) {
    if (rigidbody.m_world != &owner)
        return;
    BodyNode* body = rigidbody.m_node;
    RemoveBody(*body);
    for (auto& node : colliders) {
        if (node->body == body)
            node->body = nullptr;
        if (node->attached == &rigidbody) {
            Detach(*node);
            node->attached = nullptr;
        }
    }
    rigidbody.m_world = nullptr;
    rigidbody.m_node = nullptr;
    rigidbody.m_sleeping = false;
    std::erase_if(bodies, [body](const std::unique_ptr<BodyNode>& b) { return b.get() == body; });
    attachmentsDirty = true;
}

// --- before the step --------------------------------------------------------------------------

void PhysicsWorld::Impl::Prepare() {
    world.getSolverInfo().m_restitutionVelocityThreshold = settings->bounceThreshold;
    if (settings->MatrixRevision() != matrixRevision)
        RefreshFilters();
    if (attachmentsDirty)
        ResolveAttachments();
    for (auto& node : colliders)
        CheckCollider(*node);
    for (auto& body : bodies) {
        if (!body->dirty && body->body && PartFramesChanged(*body))
            body->dirty = true;
        if (body->dirty)
            BuildBody(*body);
        else if (body->body)
            SyncBody(*body);
        body->rigidbody->m_force = glm::vec3(0.0f);
        body->rigidbody->m_torque = glm::vec3(0.0f);
    }
}

void PhysicsWorld::Impl::RefreshFilters() {
    matrixRevision = settings->MatrixRevision();
    for (auto& node : colliders)
        if (node->object)
            SetFilter(*node->object, node->layer);
    for (auto& body : bodies)
        if (body->body)
            SetFilter(*body->body, body->layer);
}

void PhysicsWorld::Impl::SetFilter(btCollisionObject& object, int layer) {
    btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (!proxy)
        return;
    proxy->m_collisionFilterGroup = LayerGroup(layer);
    proxy->m_collisionFilterMask = static_cast<int>(settings->CollisionMask(layer));
    // Recreating the proxy drops its pairs; the broadphase finds the allowed ones again.
    world.refreshBroadphaseProxy(&object);
}

void PhysicsWorld::Impl::ResolveAttachments() {
    attachmentsDirty = false;
    for (auto& node : colliders) {
        Rigidbody* attached = node->collider->attachedRigidbody();
        if (attached && attached->m_world != &owner)
            attached = nullptr;
        if (attached != node->attached) {
            Detach(*node);
            node->attached = attached;
        }
    }
}

Role PhysicsWorld::Impl::RoleOf(const ColliderNode& node) const {
    if (node.collider->isTrigger)
        return Role::Trigger;
    if (node.attached)
        return node.attached->isKinematic ? Role::Kinematic : Role::BodyPart;
    return node.moved ? Role::Kinematic : Role::Static;
}

void PhysicsWorld::Impl::CheckCollider(ColliderNode& node) {
    Collider& collider = *node.collider;
    const ColliderGeometry geometry = collider.Geometry();
    const glm::vec3 scale = collider.transform().LossyScale();
    const Role role = RoleOf(node);
    if (!node.built || geometry != node.geometry || scale != node.scale || role != node.role) {
        Rebuild(node, geometry, scale, role);
        return;
    }
    const int layer = collider.gameObject().layer;
    if (layer != node.layer) {
        node.layer = layer;
        if (node.object)
            SetFilter(*node.object, layer);
    }
    if (collider.material != node.material)
        ApplyMaterial(node);
    if (node.object)
        Place(node);
}

void PhysicsWorld::Impl::Rebuild(ColliderNode& node, const ColliderGeometry& geometry, const glm::vec3& scale,
                                 Role role) {
    const bool wasPlaced = node.built && node.object;
    const Frame previous = node.placed;
    Detach(node);
    Collider& collider = *node.collider;
    node.geometry = geometry;
    node.scale = scale;
    node.role = role;
    node.layer = collider.gameObject().layer;
    node.material = collider.material;
    node.shape = bullet::BuildShape(geometry, scale);
    node.built = true;
    if (role == Role::BodyPart) {
        BodyNode* body = node.attached->m_node;
        node.body = body;
        auto at = std::lower_bound(body->parts.begin(), body->parts.end(), node.serial,
                                   [](const ColliderNode* n, uint64_t serial) { return n->serial < serial; });
        body->parts.insert(at, &node);
        body->dirty = true;
        return;
    }
    // A rebuilt object starts where the old one was, so a moving one keeps its motion's velocity.
    CreateObject(node, wasPlaced ? previous : bullet::ColliderFrame(collider));
    Place(node);
}

void PhysicsWorld::Impl::CreateObject(ColliderNode& node, const Frame& frame) {
    const btTransform transform = frame.ToBt();
    node.tag = ObjectTag{};
    node.tag.collider = &node;
    node.tag.owner = node.attached;
    node.tag.dynamic = node.role == Role::Trigger && node.attached && !node.attached->isKinematic;
    const int group = LayerGroup(node.layer);
    const int mask = static_cast<int>(settings->CollisionMask(node.layer));
    if (node.role == Role::Trigger) {
        node.object = std::make_unique<btCollisionObject>();
        node.object->setCollisionShape(node.shape.root);
        node.object->setWorldTransform(transform);
        node.object->setCollisionFlags(node.object->getCollisionFlags() |
                                       btCollisionObject::CF_NO_CONTACT_RESPONSE);
        node.object->setUserPointer(&node.tag);
        world.addCollisionObject(node.object.get(), group, mask);
    } else {
        const bool kinematic = node.role == Role::Kinematic;
        if (kinematic)
            node.motion = std::make_unique<btDefaultMotionState>(transform);
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, node.motion.get(), node.shape.root);
        info.m_startWorldTransform = transform;
        info.m_friction = node.material.friction;
        info.m_restitution = node.material.bounciness;
        auto body = std::make_unique<btRigidBody>(info);
        if (kinematic) {
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            body->setActivationState(DISABLE_DEACTIVATION);
        }
        body->setUserPointer(&node.tag);
        world.addRigidBody(body.get(), group, mask);
        node.object = std::move(body);
    }
    node.placed = frame;
}

void PhysicsWorld::Impl::Detach(ColliderNode& node) {
    if (node.object) {
        world.removeCollisionObject(node.object.get());
        node.object.reset();
        node.motion.reset();
    }
    if (BodyNode* body = node.body) {
        RemoveBody(*body);
        std::erase(body->parts, &node);
        body->dirty = true;
        node.body = nullptr;
    }
    node.built = false;
}

void PhysicsWorld::Impl::Place(ColliderNode& node) {
    const Frame frame = bullet::ColliderFrame(*node.collider);
    if (frame == node.placed)
        return;
    if (node.role == Role::Static) {
        // Bullet never moves static objects; from its first move on this collider is kinematic,
        // starting where it was so that this move already carries velocity.
        node.moved = true;
        const Frame previous = node.placed;
        world.removeCollisionObject(node.object.get());
        node.object.reset();
        node.role = Role::Kinematic;
        CreateObject(node, previous);
    }
    if (node.role == Role::Kinematic) {
        node.motion->setWorldTransform(frame.ToBt());
    } else {
        node.object->setWorldTransform(frame.ToBt());
        world.updateSingleAabb(node.object.get());
    }
    node.placed = frame;
}

void PhysicsWorld::Impl::ApplyMaterial(ColliderNode& node) {
    node.material = node.collider->material;
    if (node.object) {
        node.object->setFriction(node.material.friction);
        node.object->setRestitution(node.material.bounciness);
    } else if (node.body && node.body->body && node.body->parts.front() == &node) {
        node.body->body->setFriction(node.material.friction);
        node.body->body->setRestitution(node.material.bounciness);
    }
}

void PhysicsWorld::Impl::RemoveBody(BodyNode& body) {
    if (body.body) {
        world.removeRigidBody(body.body.get());
        body.body.reset();
    }
    body.compound.reset();
    body.childOwner.clear();
    body.dirty = true;
}

bool PhysicsWorld::Impl::PartFramesChanged(const BodyNode& body) const {
    if (body.partsOnBodyObject)
        return false;
    const Transform& t = body.rigidbody->transform();
    const glm::quat inverse = glm::inverse(t.Rotation());
    const glm::vec3 origin = t.Position();
    for (size_t i = 0; i < body.parts.size(); ++i) {
        const Frame world = bullet::ColliderFrame(*body.parts[i]->collider);
        const Frame relative{inverse * (world.position - origin), inverse * world.rotation};
        if (!(relative == body.partFrames[i]))
            return true;
    }
    return false;
}

void PhysicsWorld::Impl::BuildBody(BodyNode& body) {
    RemoveBody(body);
    body.dirty = false;
    body.partFrames.clear();
    Rigidbody& rb = *body.rigidbody;
    if (body.parts.empty() || rb.isKinematic)
        return;

    Transform& t = rb.transform();
    const Frame bodyFrame{t.Position(), t.Rotation()};
    const glm::quat inverse = glm::inverse(bodyFrame.rotation);
    body.partsOnBodyObject = true;
    for (ColliderNode* part : body.parts) {
        const Frame world = bullet::ColliderFrame(*part->collider);
        body.partFrames.push_back(
            {inverse * (world.position - bodyFrame.position), inverse * world.rotation});
        if (&part->collider->gameObject() != &rb.gameObject())
            body.partsOnBodyObject = false;
    }

    btCollisionShape* shape = nullptr;
    const bool single = body.parts.size() == 1 && body.partFrames[0] == Frame{};
    if (single) {
        shape = body.parts[0]->shape.root;
        body.childOwner.push_back(body.parts[0]);
    } else {
        body.compound = std::make_unique<btCompoundShape>(true);
        for (size_t i = 0; i < body.parts.size(); ++i) {
            ColliderNode* part = body.parts[i];
            const btTransform partFrame = body.partFrames[i].ToBt();
            for (size_t j = 0; j < part->shape.parts.size(); ++j) {
                body.compound->addChildShape(partFrame * part->shape.partFrames[j],
                                             part->shape.parts[j].get());
                body.childOwner.push_back(part);
            }
        }
        shape = body.compound.get();
    }

    body.mass = rb.mass;
    const float mass = std::isfinite(rb.mass) ? std::max(rb.mass, kMinMass) : kMinMass;
    btVector3 inertia(0, 0, 0);
    shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = bodyFrame.ToBt();
    info.m_friction = body.parts[0]->material.friction;
    info.m_restitution = body.parts[0]->material.bounciness;
    info.m_linearDamping = std::clamp(rb.linearDamping, 0.0f, 1.0f);
    info.m_angularDamping = std::clamp(rb.angularDamping, 0.0f, 1.0f);
    info.m_linearSleepingThreshold = kSleepLinear;
    info.m_angularSleepingThreshold = kSleepAngular;
    body.body = std::make_unique<btRigidBody>(info);
    btRigidBody& b = *body.body;
    b.setLinearVelocity(ToBt(rb.velocity));
    b.setAngularVelocity(ToBt(rb.angularVelocity));
    body.ccdThreshold = 0.0f;
    if (shape->isConvex()) {
        const float inner = body.parts[0]->shape.innerRadius;
        body.ccdThreshold = inner * kCcdThresholdShare;
        b.setCcdMotionThreshold(body.ccdThreshold);
        b.setCcdSweptSphereRadius(inner * kCcdSweptShare);
    }
    if (body.childOwner.size() > 1)
        b.setCollisionFlags(b.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    body.useGravity = rb.useGravity;
    if (!rb.useGravity)
        b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);

    body.tag = ObjectTag{};
    body.tag.body = &body;
    body.tag.owner = &rb;
    body.tag.dynamic = true;
    b.setUserPointer(&body.tag);
    body.layer = rb.gameObject().layer;
    world.addRigidBody(&b, LayerGroup(body.layer), static_cast<int>(settings->CollisionMask(body.layer)));

    body.linearDamping = rb.linearDamping;
    body.angularDamping = rb.angularDamping;
    body.pushedVelocity = rb.velocity;
    body.pushedAngularVelocity = rb.angularVelocity;
    body.readPosition = bodyFrame.position;
    body.readRotation = bodyFrame.rotation;
    body.previousStart = body.stepStart = b.getWorldTransform();
    rb.m_sleeping = false;
    if (rb.m_force != glm::vec3(0.0f))
        b.applyCentralForce(ToBt(rb.m_force));
    if (rb.m_torque != glm::vec3(0.0f))
        b.applyTorque(ToBt(rb.m_torque));
}

void PhysicsWorld::Impl::SyncBody(BodyNode& body) {
    Rigidbody& rb = *body.rigidbody;
    btRigidBody& b = *body.body;
    Transform& t = rb.transform();
    const glm::vec3 position = t.Position();
    const glm::quat rotation = t.Rotation();
    if (position != body.readPosition || rotation != body.readRotation) {
        const btTransform placed = ToBt(position, rotation);
        b.setWorldTransform(placed);
        b.setInterpolationWorldTransform(placed);
        b.activate(true);
        body.readPosition = position;
        body.readRotation = rotation;
    }
    if (rb.velocity != body.pushedVelocity) {
        b.setLinearVelocity(ToBt(rb.velocity));
        b.activate(true);
        body.pushedVelocity = rb.velocity;
    }
    if (rb.angularVelocity != body.pushedAngularVelocity) {
        b.setAngularVelocity(ToBt(rb.angularVelocity));
        b.activate(true);
        body.pushedAngularVelocity = rb.angularVelocity;
    }
    if (rb.mass != body.mass) {
        body.mass = rb.mass;
        const float mass = std::isfinite(rb.mass) ? std::max(rb.mass, kMinMass) : kMinMass;
        btVector3 inertia(0, 0, 0);
        b.getCollisionShape()->calculateLocalInertia(mass, inertia);
        b.setMassProps(mass, inertia);
        b.updateInertiaTensor();
        b.activate(true);
    }
    if (rb.linearDamping != body.linearDamping || rb.angularDamping != body.angularDamping) {
        body.linearDamping = rb.linearDamping;
        body.angularDamping = rb.angularDamping;
        b.setDamping(std::clamp(rb.linearDamping, 0.0f, 1.0f), std::clamp(rb.angularDamping, 0.0f, 1.0f));
    }
    if (rb.useGravity != body.useGravity) {
        body.useGravity = rb.useGravity;
        b.setFlags(rb.useGravity ? b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                                 : b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(rb.useGravity ? world.getGravity() : btVector3(0, 0, 0));
        b.activate(true);
    }
    const int layer = rb.gameObject().layer;
    if (layer != body.layer) {
        body.layer = layer;
        SetFilter(b, layer);
    }
    if (rb.m_force != glm::vec3(0.0f)) {
        b.applyCentralForce(ToBt(rb.m_force));
        b.activate(true);
    }
    if (rb.m_torque != glm::vec3(0.0f)) {
        b.applyTorque(ToBt(rb.m_torque));
        b.activate(true);
    }
    body.previousStart = body.stepStart;
    body.stepStart = b.getWorldTransform();
}

// --- after the step ---------------------------------------------------------------------------

void PhysicsWorld::Impl::WriteBack() {
    for (auto& body : bodies) {
        if (!body->body)
            continue;
        Rigidbody& rb = *body->rigidbody;
        const btRigidBody& b = *body->body;
        const bool awake = b.isActive();
        if (!awake && rb.m_sleeping)
            continue; // slept through the step: nothing changed
        rb.m_sleeping = !awake;
        const btTransform& pose = b.getWorldTransform();
        Transform& t = rb.transform();
        t.SetPosition(ToGlm(pose.getOrigin()));
        t.SetRotation(ToGlm(pose.getRotation()));
        body->readPosition = t.Position();
        body->readRotation = t.Rotation();
        rb.velocity = body->pushedVelocity = ToGlm(b.getLinearVelocity());
        rb.angularVelocity = body->pushedAngularVelocity = ToGlm(b.getAngularVelocity());
    }
}

void PhysicsWorld::Impl::GatherPairs() {
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const int points = manifold->getNumContacts();
        if (points == 0)
            continue;
        const ObjectTag* tagA = TagOf(manifold->getBody0());
        const ObjectTag* tagB = TagOf(manifold->getBody1());
        if (!tagA || !tagB)
            continue;
        const bool trigger =
            !manifold->getBody0()->hasContactResponse() || !manifold->getBody1()->hasContactResponse();
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            // A point lingers a little after its bodies separate; it counts while they overlap, or
            // while the solver pushes them apart (a bounce caught just before the surfaces met).
            const bool touching =
                point.getDistance() <= 0.0f || (!trigger && point.getAppliedImpulse() > 0.0f);
            const bool near = point.getDistance() <= kContactSlop;
            if (!touching && !near)
                continue;
            ColliderNode* a = ColliderAt(*tagA, point.m_index0);
            ColliderNode* b = ColliderAt(*tagB, point.m_index1);
            if (a && b && a != b)
                Sight(*a, *b, trigger, touching, near);
        }
    }
    SweepFastBodiesThroughTriggers();
}

void PhysicsWorld::Impl::Sight(ColliderNode& a, ColliderNode& b, bool trigger, bool touching, bool near) {
    PairSighting s;
    const bool aFirst = trigger ? a.role == Role::Trigger && (b.role != Role::Trigger || a.serial < b.serial)
                                : a.serial < b.serial;
    ColliderNode& first = aFirst ? a : b;
    ColliderNode& second = aFirst ? b : a;
    s.first = first.collider;
    s.second = second.collider;
    s.firstSerial = first.serial;
    s.secondSerial = second.serial;
    s.trigger = trigger;
    s.touching = touching;
    s.near = near;
    if (trigger && touching && !tracker.Touching(first.serial, second.serial))
        s.entry = EntryAge(first, second);
    tracker.Observe(s);
}

namespace {
// Earliest hit fraction of a convex shape swept from one pose to another against one object.
bool Sweep(const btConvexShape& shape, const btTransform& from, const btTransform& to,
           btCollisionObject& target, float& fraction) {
    if (from.getOrigin() == to.getOrigin())
        return false;
    btCollisionWorld::ClosestConvexResultCallback result(from.getOrigin(), to.getOrigin());
    btCollisionWorld::objectQuerySingle(&shape, from, to, &target, target.getCollisionShape(),
                                        target.getWorldTransform(), result, 0.0f);
    if (!result.hasHit())
        return false;
    fraction = result.m_closestHitFraction;
    return true;
}
} // namespace

// How long ago, in steps, the other collider entered the trigger: found by sweeping its shape over
// the last two steps' motion. Used only to order entries that surface in the same step.
float PhysicsWorld::Impl::EntryAge(const ColliderNode& trigger, const ColliderNode& other) const {
    const BodyNode* body = other.body;
    if (!body || !body->body || !trigger.object || !body->body->getCollisionShape()->isConvex())
        return 0.0f;
    const auto& shape = *static_cast<const btConvexShape*>(body->body->getCollisionShape());
    float fraction = 0.0f;
    if (Sweep(shape, body->previousStart, body->stepStart, *trigger.object, fraction))
        return 2.0f - fraction;
    if (Sweep(shape, body->stepStart, body->body->getWorldTransform(), *trigger.object, fraction))
        return 1.0f - fraction;
    return 2.0f;
}

// A body crossing a thin trigger within one step never overlaps it at a step boundary; sweeping its
// shape along the step's motion still finds the entry.
void PhysicsWorld::Impl::SweepFastBodiesThroughTriggers() {
    for (auto& body : bodies) {
        if (!body->body || body->ccdThreshold <= 0.0f)
            continue;
        const btTransform& from = body->stepStart;
        const btTransform& to = body->body->getWorldTransform();
        if ((to.getOrigin() - from.getOrigin()).length2() <= body->ccdThreshold * body->ccdThreshold)
            continue;
        const auto& shape = *static_cast<const btConvexShape*>(body->body->getCollisionShape());
        btVector3 minA, maxA, minB, maxB;
        shape.getAabb(from, minA, maxA);
        shape.getAabb(to, minB, maxB);
        minA.setMin(minB);
        maxA.setMax(maxB);
        ColliderNode& mover = *body->childOwner.front();
        for (auto& node : colliders) {
            if (node->role != Role::Trigger || !node->object || node->attached == body->rigidbody)
                continue;
            if (!settings->LayersCollide(node->layer, body->layer))
                continue;
            btVector3 minT, maxT;
            node->object->getCollisionShape()->getAabb(node->object->getWorldTransform(), minT, maxT);
            if (!AabbsOverlap(minA, maxA, minT, maxT))
                continue;
            float fraction = 0.0f;
            if (!Sweep(shape, from, to, *node->object, fraction))
                continue;
            PairSighting s;
            s.first = node->collider;
            s.second = mover.collider;
            s.firstSerial = node->serial;
            s.secondSerial = mover.serial;
            s.trigger = true;
            s.touching = true;
            s.near = true;
            s.entry = 1.0f - fraction;
            tracker.Observe(s);
        }
    }
}

bool PhysicsWorld::Impl::Live(const Collider* collider, uint64_t serial) const {
    return collider->m_world == &owner && collider->m_node && collider->m_node->serial == serial &&
           collider->IsActive() && !collider->gameObject().IsDestroyed();
}

void PhysicsWorld::Impl::Deliver(Collider& self, Collider& other, bool trigger, const PairEvent& event) {
    auto deliverTo = [&](GameObject& object) {
        const auto& behaviours = object.Behaviours();
        const size_t count = behaviours.size();
        for (size_t i = 0; i < count && i < behaviours.size(); ++i) {
            if (!Live(event.first, event.firstSerial) || !Live(event.second, event.secondSerial))
                return false;
            Behaviour* behaviour = behaviours[i].get();
            if (!behaviour->IsActive())
                continue;
            if (trigger)
                behaviour->TriggerEntered(other);
            else
                behaviour->ContactBegan(other);
        }
        return true;
    };
    GameObject& object = self.gameObject();
    if (!deliverTo(object))
        return;
    Rigidbody* body = self.attachedRigidbody();
    if (body && &body->gameObject() != &object)
        deliverTo(body->gameObject());
}

// --- PhysicsWorld -----------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine& engine, std::shared_ptr<PhysicsSettings> settings)
    : m_impl(std::make_unique<Impl>(*this, engine,
                                    settings ? std::move(settings) : std::make_shared<PhysicsSettings>())) {
    // Colliders and bodies that survived a scene load (or predate the world) join it now.
    for (Behaviour* behaviour : engine.AllBehaviours()) {
        if (!behaviour->IsActive() || behaviour->gameObject().IsDestroyed())
            continue;
        if (auto* collider = dynamic_cast<Collider*>(behaviour))
            m_impl->Add(*collider);
        else if (auto* body = dynamic_cast<Rigidbody*>(behaviour))
            m_impl->Add(*body);
    }
}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Of(Engine& engine) {
    return dynamic_cast<PhysicsWorld*>(engine.physics());
}

Engine::PhysicsFactory PhysicsWorld::Factory(std::shared_ptr<PhysicsSettings> settings) {
    if (!settings)
        settings = std::make_shared<PhysicsSettings>();
    return [settings](Engine& engine) { return std::make_unique<PhysicsWorld>(engine, settings); };
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    m_impl->settings->gravity = gravity;
    m_impl->world.setGravity(ToBt(gravity));
    // Bullet only updates awake bodies; sleeping ones get it too and wake to feel the change.
    for (auto& body : m_impl->bodies)
        if (body->body && body->useGravity) {
            body->body->setGravity(ToBt(gravity));
            body->body->activate(true);
        }
}

glm::vec3 PhysicsWorld::Gravity() const {
    return m_impl->settings->gravity;
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    m_impl->settings->IgnoreLayerCollision(layerA, layerB, ignore);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    return !m_impl->settings->LayersCollide(layerA, layerB);
}

PhysicsSettings& PhysicsWorld::Settings() {
    return *m_impl->settings;
}

void PhysicsWorld::Step(float dt) {
    Impl& impl = *m_impl;
    const auto t0 = StepClock::now();
    impl.Prepare();
    const auto t1 = StepClock::now();
    impl.world.stepSimulation(dt, 0);
    const auto t2 = StepClock::now();
    impl.WriteBack();
    impl.GatherPairs();
    impl.tracker.EndStep(impl.pending);
    const auto t3 = StepClock::now();
    impl.profile.steps += 1;
    impl.profile.syncSeconds += Seconds(t0, t1) + Seconds(t2, t3);
    impl.profile.bulletSeconds += Seconds(t1, t2);
}

void PhysicsWorld::DispatchEvents() {
    Impl& impl = *m_impl;
    const auto t0 = StepClock::now();
    std::vector<PairEvent> events;
    events.swap(impl.pending);
    for (const PairEvent& event : events) {
        if (!impl.Live(event.first, event.firstSerial) || !impl.Live(event.second, event.secondSerial))
            continue;
        impl.Deliver(*event.first, *event.second, event.trigger, event);
        if (impl.Live(event.first, event.firstSerial) && impl.Live(event.second, event.secondSerial))
            impl.Deliver(*event.second, *event.first, event.trigger, event);
    }
    impl.profile.eventSeconds += Seconds(t0, StepClock::now());
}

const PhysicsWorld::Profile& PhysicsWorld::profile() const {
    return m_impl->profile;
}
void PhysicsWorld::ResetProfile() {
    m_impl->profile = {};
}

int PhysicsWorld::ColliderCount() const {
    return static_cast<int>(m_impl->colliders.size());
}

int PhysicsWorld::BodyCount() const {
    return static_cast<int>(
        std::count_if(m_impl->bodies.begin(), m_impl->bodies.end(),
                      [](const std::unique_ptr<BodyNode>& b) { return b->body != nullptr; }));
}

void PhysicsWorld::Register(Collider& collider) {
    m_impl->Add(collider);
}
void PhysicsWorld::Unregister(Collider& collider) {
    m_impl->Remove(collider);
}
void PhysicsWorld::Register(Rigidbody& body) {
    m_impl->Add(body);
}
void PhysicsWorld::Unregister(Rigidbody& body) {
    m_impl->Remove(body);
}

} // namespace dk
