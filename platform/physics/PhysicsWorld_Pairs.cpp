/*
 * Carries the results of a Bullet step back to the game. WriteBack copies poses and velocities
 * into transforms and Rigidbody fields and remembers what it wrote, so SyncBody can tell later
 * changes by game code from its own. GatherPairs turns contact points into sightings for the
 * tracker, then adds the trigger crossings that contacts miss, which it finds by sweeping between
 * the start poses kept in each BodyNode and the current pose. Deliver takes a pair event and calls
 * the hooks of the behaviours concerned, checking before each call that both colliders are still
 * live.
 */
#include "platform/engine/GameObject.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

namespace dk {

using bullet::ToGlm;

namespace {
// World units a touching pair may drift apart and still count as touching (resting and rolling
// contacts flicker around zero distance).
constexpr float kContactSlop = 0.01f;

// Bounds that merely touch count as overlapping, so the exact sweep that follows gets to decide
// the borderline cases.
bool AabbsOverlap(const btVector3& minA, const btVector3& maxA, const btVector3& minB,
                  const btVector3& maxB) {
    return minA.x() <= maxB.x() && maxA.x() >= minB.x() && minA.y() <= maxB.y() && maxA.y() >= minB.y() &&
           minA.z() <= maxB.z() && maxA.z() >= minB.z();
}
} // namespace

void PhysicsWorld::Impl::WriteBack() {
    for (auto& body : bodies) {
        if (!body->body)
            continue;
        Rigidbody& rb = *body->rigidbody;
        const btRigidBody& b = *body->body;
        const bool awake = b.isActive();
        // The step in which a body falls asleep still gets through, because m_sleeping is false
        // until then; its final resting pose is thus written once before later steps are skipped.
        if (!awake && rb.m_sleeping)
            continue; // slept through the step: nothing changed
        rb.m_sleeping = !awake;
        const btTransform& pose = b.getWorldTransform();
        Transform& t = rb.transform();
        t.SetPosition(ToGlm(pose.getOrigin()));
        t.SetRotation(ToGlm(pose.getRotation()));
        // Read back from the transform rather than taken from the Bullet pose: SyncBody compares
        // these exactly, and any rounding in the transform would otherwise look like a teleport
        // and wake the body.
        body->readPosition = t.Position();
        body->readRotation = t.Rotation();
        rb.velocity = body->pushedVelocity = ToGlm(b.getLinearVelocity());
        rb.angularVelocity = body->pushedAngularVelocity = ToGlm(b.getAngularVelocity());
    }
}

// Needs the manifolds of the finished step and the start poses that SyncBody or BuildBody recorded
// before it. One pair of colliders may be sighted several times in a call, once per contact point.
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
        // One side without contact response is enough to make the pair a trigger pair;
        // CreateObject sets that flag on triggers.
        const bool trigger =
            !manifold->getBody0()->hasContactResponse() || !manifold->getBody1()->hasContactResponse();
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            // A point lingers a little after its bodies separate; it counts while they overlap, or
            // while the solver pushes them apart (a bounce caught just before the surfaces met).
            const bool touching =
                point.getDistance() <= 0.0f || (!trigger && point.getAppliedImpulse() > 0.0f);
            // With no impulse, a gap of 0.005 is near but not touching, and a gap of 0.02 is
            // neither and is skipped. A solid pair with a gap of 0.02 and a positive impulse is
            // touching without being near.
            const bool near = point.getDistance() <= kContactSlop;
            if (!touching && !near)
                continue;
            // Colliders are looked up per point, not per manifold, because a compound body stands
            // for several colliders and each point may belong to a different one.
            ColliderNode* a = ColliderAt(*tagA, point.m_index0);
            ColliderNode* b = ColliderAt(*tagB, point.m_index1);
            if (a && b && a != b)
                Sight(*a, *b, trigger, touching, near);
        }
    }
    SweepFastBodiesThroughTriggers();
}

// Puts the pair in one fixed order whichever way round Bullet reports it: a trigger comes before a
// solid collider, otherwise the lower serial comes first. Trigger 9 against solid 4 gives 9, 4;
// two solids 9 and 4 give 4, 9.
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
    // The sweeps behind EntryAge run just for pairs the tracker does not yet hold as touching,
    // since a pair that is already inside has no new entry to order.
    if (trigger && touching && !tracker.Touching(first.serial, second.serial))
        s.entry = EntryAge(first, second);
    tracker.Observe(s);
}

namespace {
// Earliest hit fraction of a convex shape swept from one pose to another against one object.
bool Sweep(const btConvexShape& shape, const btTransform& from, const btTransform& to,
           btCollisionObject& target, float& fraction) {
    // Without a change of origin there is no path to sweep, so a shape that only turns in place
    // reports no hit.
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
    // Colliders that are not part of a dynamic body, and bodies with a compound or other
    // non-convex shape, get age 0. The convex test also makes the cast below valid.
    if (!body || !body->body || !trigger.object || !body->body->getCollisionShape()->isConvex())
        return 0.0f;
    const auto& shape = *static_cast<const btConvexShape*>(body->body->getCollisionShape());
    float fraction = 0.0f;
    // The older step is tried first so that the earliest entry wins. A hit a quarter of the way
    // through it gives 2 - 0.25 = 1.75 steps ago; the same hit in the latest step gives 0.75.
    if (Sweep(shape, body->previousStart, body->stepStart, *trigger.object, fraction))
        return 2.0f - fraction;
    if (Sweep(shape, body->stepStart, body->body->getWorldTransform(), *trigger.object, fraction))
        return 1.0f - fraction;
    // Neither sweep met the trigger, for instance because the body did not move; the entry then
    // ranks as old as the start of both steps.
    return 2.0f;
}

// A body crossing a thin trigger within one step never overlaps it at a step boundary; sweeping its
// shape along the step's motion still finds the entry.
void PhysicsWorld::Impl::SweepFastBodiesThroughTriggers() {
    for (auto& body : bodies) {
        // BuildBody leaves the threshold at 0 unless the shape is convex, which is what permits
        // the cast to btConvexShape further down.
        if (!body->body || body->ccdThreshold <= 0.0f)
            continue;
        const btTransform& from = body->stepStart;
        const btTransform& to = body->body->getWorldTransform();
        // Compares squares to save the root: with a threshold of 0.25, a step of 0.25 or less is
        // skipped.
        if ((to.getOrigin() - from.getOrigin()).length2() <= body->ccdThreshold * body->ccdThreshold)
            continue;
        const auto& shape = *static_cast<const btConvexShape*>(body->body->getCollisionShape());
        btVector3 minA, maxA, minB, maxB;
        shape.getAabb(from, minA, maxA);
        shape.getAabb(to, minB, maxB);
        // The box around both end poses rejects most triggers cheaply before the exact sweep.
        minA.setMin(minB);
        maxA.setMax(maxB);
        ColliderNode& mover = *body->childOwner.front();
        for (auto& node : colliders) {
            // A trigger attached to the moving body itself must not report that body.
            if (node->role != Role::Trigger || !node->object || node->attached == body->rigidbody)
                continue;
            // The direct query bypasses the broadphase and its filters, so the layer rule is
            // applied by hand.
            if (!settings->LayersCollide(node->layer, body->layer))
                continue;
            btVector3 minT, maxT;
            node->object->getCollisionShape()->getAabb(node->object->getWorldTransform(), minT, maxT);
            if (!AabbsOverlap(minA, maxA, minT, maxT))
                continue;
            float fraction = 0.0f;
            if (!Sweep(shape, from, to, *node->object, fraction))
                continue;
            // Filled in here instead of through Sight because the trigger is already known to come
            // first and the sweep has already given the entry time, on the same scale as EntryAge.
            // The pair counts as touching even if the body has left the trigger by the end of the
            // step.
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

// The serial ties an event to one node: a collider whose current node has another serial no longer
// matches it.
bool PhysicsWorld::Impl::Live(const Collider* collider, uint64_t serial) const {
    return collider->m_world == &owner && collider->m_node && collider->m_node->serial == serial &&
           collider->IsActive() && !collider->gameObject().IsDestroyed();
}

// Tells the behaviours on the collider's own object first, then those on its body's object if that
// is a different one. When either collider stops being live, the whole delivery ends, including
// the second object.
void PhysicsWorld::Impl::Deliver(Collider& self, Collider& other, bool trigger, const PairEvent& event) {
    auto deliverTo = [&](GameObject& object) {
        const auto& behaviours = object.Behaviours();
        // Hooks may add or remove behaviours. The count taken here keeps ones appended during
        // delivery from being called, and the second bound in the loop covers a list that has
        // shrunk.
        const size_t count = behaviours.size();
        for (size_t i = 0; i < count && i < behaviours.size(); ++i) {
            if (!Live(event.first, event.firstSerial) || !Live(event.second, event.secondSerial))
                return false;
            Behaviour* behaviour = behaviours[i].get();
            if (!behaviour->IsActive())
                continue;
            if (trigger)
                engine.GuardHook(*behaviour, "TriggerEntered", [&] { behaviour->TriggerEntered(other); });
            else
                engine.GuardHook(*behaviour, "ContactBegan", [&] { behaviour->ContactBegan(other); });
        }
        return true;
    };
    GameObject& object = self.gameObject();
    if (!deliverTo(object))
        return;
    // Looked up after the first round of hooks, so a change of attachment made by them is
    // respected.
    Rigidbody* body = self.attachedRigidbody();
    if (body && &body->gameObject() != &object)
        deliverTo(body->gameObject());
}

} // namespace dk
