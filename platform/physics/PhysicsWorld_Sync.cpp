/*
 * Brings the Bullet world up to date with game objects before a step. Prepare is the entry: it
 * settles filters and attachments, then checks each collider, then builds or syncs each body. A
 * collider becomes either a Bullet object of its own (trigger, static or kinematic) or a part of a
 * dynamic body, whose shape is assembled from its parts. Changes are found by comparing live
 * fields with copies in ColliderNode and BodyNode, and anything too deep to patch clears built or
 * sets dirty to force a rebuild.
 */
#include "platform/engine/GameObject.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace dk {

using bullet::Frame;
using bullet::ToBt;

namespace {
// Continuous collision starts when one step would move a body further than this share of its inner
// radius; the sweep uses a ball of the second share, slightly inside the shape.
constexpr float kCcdThresholdShare = 0.5f;
constexpr float kCcdSweptShare = 0.9f;
// Below these speeds (units and radians per second) for two seconds a body falls asleep.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;
// Bullet takes a mass of zero to mean an immovable object, so a dynamic body must stay above it.
constexpr float kMinMass = 1e-3f;

// Game code may hand over garbage (a placement computed from a degenerate camera, say). Values that
// are not finite never reach Bullet, where they would poison the broadphase; the next write-back
// restores the body's last good values into the fields.
bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
bool Finite(const Frame& f) {
    return Finite(f.position) && Finite(f.rotation);
}
// Masses of 0 and -5 both become 0.001, and so do NaN and infinity, which clamping alone would not
// catch.
float Mass(float mass) {
    return std::isfinite(mass) ? std::max(mass, kMinMass) : kMinMass;
}
// 1.5 becomes 1 and -0.2 becomes 0; a value that is not finite means no damping.
float Damping(float damping) {
    return std::isfinite(damping) ? std::clamp(damping, 0.0f, 1.0f) : 0.0f;
}
} // namespace

// The order matters. Roles depend on the attachments, so these are resolved before the colliders
// are checked; checking a collider may mark its body dirty, so bodies come last and are rebuilt in
// the same pass.
void PhysicsWorld::Impl::Prepare() {
    world.getSolverInfo().m_restitutionVelocityThreshold = settings->bounceThreshold;
    if (settings->MatrixRevision() != matrixRevision)
        RefreshFilters();
    if (attachmentsDirty)
        ResolveAttachments();
    for (auto& node : colliders)
        CheckCollider(*node);
    for (auto& body : bodies) {
        // A child collider that moved relative to its body changes the body's shape, which calls
        // for a rebuild rather than a sync.
        if (!body->dirty && body->body && PartFramesChanged(*body))
            body->dirty = true;
        if (body->dirty)
            BuildBody(*body);
        else if (body->body)
            SyncBody(*body);
        // BuildBody or SyncBody has applied the forces by now. They are cleared for bodies without
        // a Bullet body too, so forces do not pile up while a body is out of the world.
        body->rigidbody->m_force = glm::vec3(0.0f);
        body->rigidbody->m_torque = glm::vec3(0.0f);
    }
}

// Uses the layers stored in the nodes; an object whose own layer changed is picked up afterwards
// by CheckCollider or SyncBody.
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
        // A Rigidbody that is not registered with this world, such as a disabled one, counts as no
        // body, and the collider then stands on its own. This also guarantees that an attached
        // body has its m_node here.
        if (attached && attached->m_world != &owner)
            attached = nullptr;
        if (attached != node->attached) {
            // Detach clears built, so CheckCollider rebuilds the collider under its new attachment
            // later in the same Prepare.
            Detach(*node);
            node->attached = attached;
        }
    }
}

// The trigger test comes first, so a trigger on a body never becomes part of its solid shape. A
// free collider is static until Place sees it move and sets moved; from then on it is kinematic.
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
    // A change of shape, scale or role cannot be patched in place. Rebuild also takes over layer
    // and material, hence the early return.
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
    // Body parts have no object of their own; their movement is noticed by PartFramesChanged
    // instead.
    if (node.object)
        Place(node);
}

// Replaces whatever Bullet holds for the collider. A body part is only entered in its body's list,
// and BuildBody does the rest; other roles get their own object at once.
void PhysicsWorld::Impl::Rebuild(ColliderNode& node, const ColliderGeometry& geometry, const glm::vec3& scale,
                                 Role role) {
    // Must be read before Detach, which drops the object and clears built.
    const bool wasPlaced = node.built && node.object;
    const Frame previous = node.placed;
    // Comes before BuildShape because the Bullet object, or the body's compound, still points at
    // the old shape.
    Detach(node);
    Collider& collider = *node.collider;
    node.geometry = geometry;
    node.scale = scale;
    node.role = role;
    node.layer = collider.gameObject().layer;
    node.material = collider.material;
    bullet::BuildShape(geometry, scale, node.shape);
    node.built = true;
    if (role == Role::BodyPart) {
        BodyNode* body = node.attached->m_node;
        node.body = body;
        // Parts stay sorted by serial: 5 goes between 2 and 7. The first part supplies the body's
        // friction and bounciness, so this choice does not depend on the order in which colliders
        // were rebuilt.
        auto at = std::lower_bound(body->parts.begin(), body->parts.end(), node.serial,
                                   [](const ColliderNode* n, uint64_t serial) { return n->serial < serial; });
        body->parts.insert(at, &node);
        body->dirty = true;
        return;
    }
    // A rebuilt object starts where the old one was, so a moving one keeps its motion's velocity.
    const Frame start = wasPlaced ? previous : bullet::ColliderFrame(collider);
    if (!Finite(start)) {
        node.built = false; // tried again once the object is somewhere
        return;
    }
    CreateObject(node, start);
    // Moves the object on from its old frame to the present one; a static collider that was moved
    // and rebuilt in the same step turns kinematic here.
    Place(node);
}

// Adds an object for a trigger, static or kinematic collider at the given frame. Bullet keeps raw
// pointers to the node's shape, tag and motion state, so these must outlive the object.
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
        // Bullet reads a kinematic body's target pose from its motion state in each step and
        // derives the velocity from the change.
        if (kinematic)
            node.motion = std::make_unique<btDefaultMotionState>(transform);
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, node.motion.get(), node.shape.root);
        info.m_startWorldTransform = transform;
        info.m_friction = node.material.friction;
        info.m_restitution = node.material.bounciness;
        auto body = std::make_unique<btRigidBody>(info);
        if (kinematic) {
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            // Bullet skips sleeping kinematic bodies when it reads motion states, so this one must
            // not fall asleep.
            body->setActivationState(DISABLE_DEACTIVATION);
        }
        body->setUserPointer(&node.tag);
        world.addRigidBody(body.get(), group, mask);
        node.object = std::move(body);
    }
    node.placed = frame;
}

// Takes the collider out of Bullet and leaves the node unbuilt; harmless on a node that has
// neither object nor body.
void PhysicsWorld::Impl::Detach(ColliderNode& node) {
    if (node.object) {
        // Leaves the world first, then the object is freed, then the motion state it points to.
        world.removeCollisionObject(node.object.get());
        node.object.reset();
        node.motion.reset();
    }
    if (BodyNode* body = node.body) {
        // The body's shape is this collider's own shape or a compound containing it, so the whole
        // body must go. The dirty flag makes Prepare build it again from the remaining parts.
        RemoveBody(*body);
        std::erase(body->parts, &node);
        body->dirty = true;
        node.body = nullptr;
    }
    node.built = false;
}

// Moves an existing object to the collider's current frame. A frame that is not finite is ignored
// and the object stays at its last good place.
void PhysicsWorld::Impl::Place(ColliderNode& node) {
    const Frame frame = bullet::ColliderFrame(*node.collider);
    if (frame == node.placed || !Finite(frame))
        return;
    if (node.role == Role::Static) {
        // Bullet never moves static objects; from its first move on this collider is kinematic,
        // starting where it was so that this move already carries velocity.
        node.moved = true;
        // Creating the object at the old frame and then setting the motion state to the new one is
        // what yields a velocity: from x = 0 to x = 0.1 in a step of 0.02 seconds is 5 units per
        // second.
        const Frame previous = node.placed;
        world.removeCollisionObject(node.object.get());
        node.object.reset();
        node.role = Role::Kinematic;
        CreateObject(node, previous);
    }
    if (node.role == Role::Kinematic) {
        node.motion->setWorldTransform(frame.ToBt());
    } else {
        // A trigger: never asleep, so Bullet refreshes its bounds in the step anyway.
        node.object->setWorldTransform(frame.ToBt());
    }
    node.placed = frame;
}

// A body carries one friction and one bounciness, those of its first part, as in BuildBody. For
// the other parts the new material is just recorded in the node.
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

// The Bullet body must leave the world and be freed before the compound it points to. The body
// ends up dirty, so a caller that wants otherwise has to reset the flag afterwards.
void PhysicsWorld::Impl::RemoveBody(BodyNode& body) {
    if (body.body) {
        world.removeRigidBody(body.body.get());
        body.body.reset();
    }
    body.compound.reset();
    body.childOwner.clear();
    body.dirty = true;
}

// Expects partFrames to match parts one to one, which holds for a body that is built and not
// dirty. If every part sits on the body's own object, they all move with it and there is nothing
// to compare.
bool PhysicsWorld::Impl::PartFramesChanged(const BodyNode& body) const {
    if (body.partsOnBodyObject)
        return false;
    const Transform& t = body.rigidbody->transform();
    const glm::quat inverse = glm::inverse(t.Rotation());
    const glm::vec3 origin = t.Position();
    for (size_t i = 0; i < body.parts.size(); ++i) {
        const Frame world = bullet::ColliderFrame(*body.parts[i]->collider);
        // The frame as seen from the body: a child at x = 12 on an unrotated body at x = 10 gives
        // 2, and still gives 2 when both move by 5.
        const Frame relative{inverse * (world.position - origin), inverse * world.rotation};
        if (!(relative == body.partFrames[i]))
            return true;
    }
    return false;
}

// Builds the Bullet body from scratch out of the current parts and fields, and records those
// fields for SyncBody to compare against.
void PhysicsWorld::Impl::BuildBody(BodyNode& body) {
    RemoveBody(body);
    // Has to follow RemoveBody, which sets the flag.
    body.dirty = false;
    body.partFrames.clear();
    Rigidbody& rb = *body.rigidbody;
    // Nothing to simulate. The solid colliders of a kinematic body have objects of their own, see
    // RoleOf.
    if (body.parts.empty() || rb.isKinematic)
        return;

    Transform& t = rb.transform();
    const Frame bodyFrame{t.Position(), t.Rotation()};
    if (!Finite(bodyFrame)) {
        body.dirty = true; // built once the object is somewhere again
        return;
    }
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
    // A lone part that coincides with the body frame is used directly, without a compound. If it
    // is convex, the body stays convex, which the continuous collision below and the trigger
    // sweeps require.
    const bool single = body.parts.size() == 1 && body.partFrames[0] == Frame{};
    if (single) {
        shape = body.parts[0]->shape.root;
        body.childOwner.push_back(body.parts[0]);
    } else {
        body.compound = std::make_unique<btCompoundShape>(true);
        for (size_t i = 0; i < body.parts.size(); ++i) {
            ColliderNode* part = body.parts[i];
            const btTransform partFrame = body.partFrames[i].ToBt();
            // childOwner runs parallel to the compound's children. If the first collider has two
            // shapes and the second one, the owners are first, first, second. Each child frame
            // goes from shape to collider to body.
            for (size_t j = 0; j < part->shape.parts.size(); ++j) {
                body.compound->addChildShape(partFrame * part->shape.partFrames[j],
                                             part->shape.parts[j].get());
                body.childOwner.push_back(part);
            }
        }
        shape = body.compound.get();
    }

    // Keeps the raw value, not the clamped one: SyncBody compares it with the raw field, and a
    // mass of 0 stored as 0.001 would look changed in every step.
    body.mass = rb.mass;
    const float mass = Mass(rb.mass);
    btVector3 inertia(0, 0, 0);
    shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = bodyFrame.ToBt();
    info.m_friction = body.parts[0]->material.friction;
    info.m_restitution = body.parts[0]->material.bounciness;
    info.m_linearDamping = Damping(rb.linearDamping);
    info.m_angularDamping = Damping(rb.angularDamping);
    info.m_linearSleepingThreshold = kSleepLinear;
    info.m_angularSleepingThreshold = kSleepAngular;
    body.body = std::make_unique<btRigidBody>(info);
    btRigidBody& b = *body.body;
    b.setLinearVelocity(ToBt(Finite(rb.velocity) ? rb.velocity : glm::vec3(0.0f)));
    b.setAngularVelocity(ToBt(Finite(rb.angularVelocity) ? rb.angularVelocity : glm::vec3(0.0f)));
    body.ccdThreshold = 0.0f;
    if (shape->isConvex()) {
        const float inner = body.parts[0]->shape.innerRadius;
        // An inner radius of 0.5 gives a threshold of 0.25 and a swept ball of radius 0.45.
        // SweepFastBodiesThroughTriggers uses the same threshold.
        body.ccdThreshold = inner * kCcdThresholdShare;
        b.setCcdMotionThreshold(body.ccdThreshold);
        b.setCcdSweptSphereRadius(inner * kCcdSweptShare);
    }
    // With this flag Bullet calls its contact-added callback for new points on this body.
    if (body.childOwner.size() > 1)
        b.setCollisionFlags(b.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    body.useGravity = rb.useGravity;
    // Must be set before addRigidBody, which otherwise gives the body the world's gravity.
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
    // Both start at the present pose, so sweeps do not see a motion from before the body existed.
    body.previousStart = body.stepStart = b.getWorldTransform();
    rb.m_sleeping = false;
    // Prepare calls this instead of SyncBody and then clears the forces, so they have to be
    // applied here or they would be lost.
    if (rb.m_force != glm::vec3(0.0f) && Finite(rb.m_force))
        b.applyCentralForce(ToBt(rb.m_force));
    if (rb.m_torque != glm::vec3(0.0f) && Finite(rb.m_torque))
        b.applyTorque(ToBt(rb.m_torque));
}

// Pushes just the fields that differ from the last exchanged values. Writing them regardless would
// wake the body in each step and it could never sleep.
void PhysicsWorld::Impl::SyncBody(BodyNode& body) {
    Rigidbody& rb = *body.rigidbody;
    btRigidBody& b = *body.body;
    Transform& t = rb.transform();
    const glm::vec3 position = t.Position();
    const glm::quat rotation = t.Rotation();
    if ((position != body.readPosition || rotation != body.readRotation) && Finite(position) &&
        Finite(rotation)) {
        const btTransform placed = ToBt(position, rotation);
        b.setWorldTransform(placed);
        b.setInterpolationWorldTransform(placed);
        b.activate(true);
        body.readPosition = position;
        body.readRotation = rotation;
    }
    if (rb.velocity != body.pushedVelocity && Finite(rb.velocity)) {
        b.setLinearVelocity(ToBt(rb.velocity));
        b.activate(true);
        body.pushedVelocity = rb.velocity;
    }
    if (rb.angularVelocity != body.pushedAngularVelocity && Finite(rb.angularVelocity)) {
        b.setAngularVelocity(ToBt(rb.angularVelocity));
        b.activate(true);
        body.pushedAngularVelocity = rb.angularVelocity;
    }
    if (rb.mass != body.mass) {
        body.mass = rb.mass;
        const float mass = Mass(rb.mass);
        btVector3 inertia(0, 0, 0);
        // Inertia scales with mass, so both are renewed together, followed by the world-space
        // tensor that Bullet derives from them.
        b.getCollisionShape()->calculateLocalInertia(mass, inertia);
        b.setMassProps(mass, inertia);
        b.updateInertiaTensor();
        b.activate(true);
    }
    if (rb.linearDamping != body.linearDamping || rb.angularDamping != body.angularDamping) {
        body.linearDamping = rb.linearDamping;
        body.angularDamping = rb.angularDamping;
        b.setDamping(Damping(rb.linearDamping), Damping(rb.angularDamping));
    }
    if (rb.useGravity != body.useGravity) {
        body.useGravity = rb.useGravity;
        b.setFlags(rb.useGravity ? b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                                 : b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        // Bullet stores gravity per body, and the flag alone does not alter the stored value, so
        // it is set as well. Waking the body lets a resting one start to fall.
        b.setGravity(rb.useGravity ? world.getGravity() : btVector3(0, 0, 0));
        b.activate(true);
    }
    const int layer = rb.gameObject().layer;
    if (layer != body.layer) {
        body.layer = layer;
        SetFilter(b, layer);
    }
    // Zero is skipped so that a body without forces is not woken.
    if (rb.m_force != glm::vec3(0.0f) && Finite(rb.m_force)) {
        b.applyCentralForce(ToBt(rb.m_force));
        b.activate(true);
    }
    if (rb.m_torque != glm::vec3(0.0f) && Finite(rb.m_torque)) {
        b.applyTorque(ToBt(rb.m_torque));
        b.activate(true);
    }
    // Shifts the pose history that EntryAge and the trigger sweep use. It comes after the teleport
    // above, so the sweep over the coming step begins at the new place and does not include the
    // jump.
    body.previousStart = body.stepStart;
    body.stepStart = b.getWorldTransform();
}

} // namespace dk
