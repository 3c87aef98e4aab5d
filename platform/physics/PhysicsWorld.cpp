/*
 * Registers colliders and bodies with one Bullet world, steps it and hands out the resulting
 * events. Registration makes a record and marks attachments dirty, but creates no Bullet object;
 * that waits for the preparation at the start of Step. Step queues the pairs that began touching,
 * and DispatchEvents later empties the queue by calling handlers, which may themselves change the
 * registry. Records and components point at each other, and a serial per registration tells a
 * current one from one that has ended.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <chrono>
#include <mutex>

namespace dk {

using bullet::ToBt;

namespace {
using StepClock = std::chrono::steady_clock;
double Seconds(StepClock::time_point from, StepClock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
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
    // Bullet has already filled in the object-wide averages from the two functions above when it
    // calls this, so an early return leaves those in place.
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

// Colliders switched off at the same time in play (the held ball, balls put away) fit without growth.
constexpr size_t kReservedSpareNodes = 16;

// Bullet's hooks are process-wide globals, so one installation serves every world.
void InstallCombineRules() {
    static std::once_flag once;
    std::call_once(once, [] {
        gCalculateCombinedRestitutionCallback = &AverageRestitution;
        gCalculateCombinedFrictionCallback = &AverageFriction;
        gContactAddedCallback = &CombinePerCollider;
    });
}
} // namespace

PhysicsWorld::Impl::Impl(PhysicsWorld& owner_, Engine& engine_, std::shared_ptr<PhysicsSettings> settings_)
    : owner(owner_), engine(engine_), settings(std::move(settings_)) {
    InstallCombineRules();
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.setForceUpdateAllAabbs(false);
    world.setGravity(ToBt(settings->gravity));
    matrixRevision = settings->MatrixRevision();
    pending.reserve(ContactTracker::kReservedPairs);
    delivering.reserve(ContactTracker::kReservedPairs);
    spareNodes.reserve(kReservedSpareNodes);
}

// The records are declared after the Bullet world and so are destroyed before it. Detaching them
// first keeps the world from holding pointers to freed objects.
PhysicsWorld::Impl::~Impl() {
    for (auto& node : colliders) {
        Detach(*node);
        // A component may already have joined a newer world, whose registration overwrites these
        // pointers while this world still exists. Only pointers that still name this world are
        // cleared.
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
    std::unique_ptr<ColliderNode> node;
    if (spareNodes.empty()) {
        node = std::make_unique<ColliderNode>();
    } else {
        node = std::move(spareNodes.back());
        spareNodes.pop_back();
        node->Reset();
    }
    node->collider = &collider;
    // A reused record gets a new serial too, so a pair queued before the collider was switched off
    // does not match it after it comes back.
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
    // Events already waiting for dispatch are not removed here; the serial check in DispatchEvents
    // drops them.
    tracker.Forget(node->serial);
    collider.m_world = nullptr;
    collider.m_node = nullptr;
    const auto at = std::find_if(colliders.begin(), colliders.end(),
                                 [node](const std::unique_ptr<ColliderNode>& n) { return n.get() == node; });
    if (at == colliders.end())
        return;
    // The record moves out before its slot is erased, so it stays allocated for Add to reuse.
    // Erasing keeps the rest in serial order, which swapping with the last entry would not.
    spareNodes.push_back(std::move(*at));
    colliders.erase(at);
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
        // The body's record is freed below, so no collider may keep a pointer to it. The colliders
        // stay registered and get a new owner, or none, when attachments are next resolved.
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

// --- PhysicsWorld -----------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine& engine, std::shared_ptr<PhysicsSettings> settings)
    : m_impl(std::make_unique<Impl>(*this, engine,
                                    settings ? std::move(settings) : std::make_shared<PhysicsSettings>())) {
    // Colliders and bodies that survived a scene load (or predate the world) join it now.
    for (Behaviour* behaviour : engine.AllBehaviours()) {
        if (!behaviour->IsActive() || behaviour->gameObject().IsDestroyed())
            continue;
        // Colliders and bodies can join in either order, because attachments are resolved later,
        // before the step.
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
    // Made once, outside the lambda, so that every world shares it; made inside, gravity and the
    // layer matrix would return to their defaults with each new world.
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
    // An out-of-range layer reads as ignored: LayersCollide(32, 0) is false, so this returns true.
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
    // A substep count of 0 makes Bullet advance by dt as given: 0.02 is one step of 0.02. With a
    // positive count it would take fixed steps of 1/60 and carry the remainder over.
    impl.world.stepSimulation(dt, 0);
    const auto t2 = StepClock::now();
    impl.WriteBack();
    impl.GatherPairs();
    // EndStep appends, so events of several steps pile up in order until the next dispatch.
    impl.tracker.EndStep(impl.pending);
    const auto t3 = StepClock::now();
    impl.profile.steps += 1;
    impl.profile.syncSeconds += Seconds(t0, t1) + Seconds(t2, t3);
    impl.profile.bulletSeconds += Seconds(t1, t2);
}

void PhysicsWorld::DispatchEvents() {
    Impl& impl = *m_impl;
    const auto t0 = StepClock::now();
    // Handlers may step or dispatch again, so the list walked is taken out of the world: the spare
    // buffer swaps places with the pending events and goes back, emptied but with its capacity.
    std::vector<PairEvent> events;
    events.swap(impl.delivering);
    // Pairs that begin while handlers run go into the swapped-in empty list; adding them to the
    // list being walked could reallocate it and break the loop.
    events.swap(impl.pending);
    for (const PairEvent& event : events) {
        if (!impl.Live(event.first, event.firstSerial) || !impl.Live(event.second, event.secondSerial))
            continue;
        impl.Deliver(*event.first, *event.second, event.trigger, event);
        // The first delivery may have switched off or destroyed either collider, so both are
        // checked again before the pointers are used.
        if (impl.Live(event.first, event.firstSerial) && impl.Live(event.second, event.secondSerial))
            impl.Deliver(*event.second, *event.first, event.trigger, event);
    }
    events.clear();
    // A nested dispatch may have put a buffer back already; the larger of the two is kept.
    if (impl.delivering.capacity() < events.capacity())
        impl.delivering.swap(events);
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
    // A body registered since the last step has no Bullet body yet and is not counted.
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
