/*
 * Each builder on PhysicsScene goes through Object, which gives the new object an EventRecorder
 * pointing at the scene's shared events vector. A test places its objects, sets tags, layers or
 * velocities, runs Steps, and then reads positions, velocities and the log. The recorders hold a
 * raw pointer to that vector, so the scene must stay at one address while its engine runs.
 */
#pragma once

// A small scene kit for physics tests: an engine with a Bullet world, builders for the usual
// objects, and a recorder of every contact and trigger event in arrival order.

#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/RingCollider.h"
#include "platform/physics/SphereCollider.h"

#include <string>
#include <vector>

namespace physics_test {

struct Event {
    bool trigger = false;
    std::string receiver; // object whose behaviour got the call
    std::string other;    // object of the collider handed over
    std::string otherTag;
    long long frame = 0;

    // Compares the frame too, so a test that cannot predict the frame copies the recorded one into
    // its expected event.
    bool operator==(const Event&) const = default;
};

// Logs the events its object receives.
class EventRecorder : public dk::Behaviour {
public:
    // Must be set before the first event arrives, as Record dereferences it unchecked;
    // PhysicsScene::Object does so right after adding the component.
    std::vector<Event>* log = nullptr;

    void ContactBegan(dk::Collider& other) override { Record(false, other); }
    void TriggerEntered(dk::Collider& other) override { Record(true, other); }

private:
    void Record(bool trigger, dk::Collider& other) {
        // Name and tag are stored as strings of the entry's own, so it keeps what held at the time
        // of the event even if the object is later retagged or destroyed.
        log->push_back({trigger, gameObject().Name(), other.gameObject().Name(), other.gameObject().tag,
                        engine().time().frameCount});
    }
};

class PhysicsScene {
public:
    static constexpr float kStep = dk::Time::kFixedDeltaTime;

    explicit PhysicsScene(glm::vec3 gravity = {0.0f, -60.0f, 0.0f}, uint32_t seed = 1)
        : engine(Config(seed)) {
        // The factory has to be in place before world() is first used, since the next line already
        // needs a world to set gravity on.
        engine.SetPhysicsFactory(dk::PhysicsWorld::Factory());
        world().SetGravity(gravity);
    }

    dk::PhysicsWorld& world() { return *dk::PhysicsWorld::Of(engine); }

    // The position is relative to the parent: a child at x = 0 under an unrotated, unscaled parent
    // at x = 5 starts at world x = 5.
    dk::GameObject* Object(const std::string& name, glm::vec3 position, dk::GameObject* parent = nullptr) {
        dk::GameObject* object = engine.CreateObject(name, parent);
        object->transform().localPosition = position;
        auto* recorder = object->AddComponent<EventRecorder>();
        recorder->log = &events;
        return object;
    }

    // Adds no Rigidbody, so the box is a static collider until the caller gives it one.
    dk::GameObject* Box(const std::string& name, glm::vec3 position, glm::vec3 size,
                        const std::string& tag = "Untagged", float bounciness = 0.0f) {
        dk::GameObject* object = Object(name, position);
        object->tag = tag;
        auto* box = object->AddComponent<dk::BoxCollider>();
        box->size = size;
        box->material.bounciness = bounciness;
        return object;
    }

    dk::GameObject* Trigger(const std::string& name, glm::vec3 position, glm::vec3 size,
                            dk::GameObject* parent = nullptr) {
        dk::GameObject* object = Object(name, position, parent);
        auto* box = object->AddComponent<dk::BoxCollider>();
        box->size = size;
        box->isTrigger = true;
        return object;
    }

    dk::GameObject* Ball(const std::string& name, glm::vec3 position, float radius = 0.5f,
                         float bounciness = 0.0f, glm::vec3 velocity = glm::vec3(0.0f)) {
        dk::GameObject* object = Object(name, position);
        object->tag = "Ball";
        auto* sphere = object->AddComponent<dk::SphereCollider>();
        sphere->radius = radius;
        sphere->material.bounciness = bounciness;
        auto* body = object->AddComponent<dk::Rigidbody>();
        body->velocity = velocity;
        return object;
    }

    // One frame of one fixed step: physics hooks, one Bullet step, events.
    void Steps(int count) {
        for (int i = 0; i < count; ++i)
            engine.Frame(kStep);
    }

    // Returns copies in arrival order; events from later steps do not show up in a result already
    // taken.
    std::vector<Event> EventsOf(const std::string& receiver) const {
        std::vector<Event> out;
        for (const Event& e : events)
            if (e.receiver == receiver)
                out.push_back(e);
        return out;
    }

    dk::Engine engine;
    std::vector<Event> events;

private:
    static dk::EngineConfig Config(uint32_t seed) {
        dk::EngineConfig config;
        config.seed = seed;
        return config;
    }
};

// The object must have a Rigidbody, as one from Ball does; the pointer is dereferenced unchecked.
inline dk::Rigidbody& BodyOf(dk::GameObject* object) {
    return *object->GetComponent<dk::Rigidbody>();
}
inline glm::vec3 PositionOf(dk::GameObject* object) {
    return object->transform().Position();
}

} // namespace physics_test
