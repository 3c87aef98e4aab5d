// Cost of one physics step of a busy court: seven balls in flight, a moving rim with its two goal
// triggers, the backboard and the floor. Besides the time per engine frame (one step each), the
// counters split the step into Bullet's own step and our overhead around it (pushing placements,
// writing poses back, gathering touching pairs, delivering events).

#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/RingCollider.h"
#include "platform/physics/SphereCollider.h"

#include <array>
#include <benchmark/benchmark.h>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr int kBalls = 7;
constexpr int kFlightSteps = 45; // a throw lasts about this long before the ball is thrown again

// Swings the rim side to side every physics step.
class RimSwing : public dk::Behaviour {
public:
    void PhysicsStep() override {
        transform().Translate({m_direction * 1.0f * engine().time().fixedDeltaTime, 0, 0}, dk::Space::World);
        if (transform().Position().x > 1.2f)
            m_direction = -1.0f;
        else if (transform().Position().x < -1.2f)
            m_direction = 1.0f;
    }

private:
    float m_direction = 1.0f;
};

// Keeps every ball in the air: each is thrown again from the rack when its flight time is up, the
// seven throws staggered so that all fly at once.
class Rethrower : public dk::Behaviour {
public:
    std::vector<dk::GameObject*> balls;
    std::array<int, kBalls> age{};

    void Created() override {
        for (int i = 0; i < kBalls; ++i)
            age[i] = kFlightSteps - i * (kFlightSteps / kBalls);
    }
    void PhysicsStep() override {
        for (int i = 0; i < kBalls; ++i) {
            if (++age[i] < kFlightSteps)
                continue;
            age[i] = 0;
            balls[i]->transform().localPosition = {engine().random().Range(-1.0f, 1.0f), 1.0f, -10.0f};
            auto* body = balls[i]->GetComponent<dk::Rigidbody>();
            body->velocity = glm::vec3(0.0f, 0.8910065f, 0.4539905f) * engine().random().Range(22.0f, 27.0f);
            body->angularVelocity = {-8.7f, 0, 0};
        }
    }
};

// Counts events so that delivery has a receiver, as the game's ball and goal behaviours are.
class EventCounter : public dk::Behaviour {
public:
    long long* count = nullptr;
    void ContactBegan(dk::Collider&) override { ++*count; }
    void TriggerEntered(dk::Collider&) override { ++*count; }
};

dk::GameObject* Thing(dk::Engine& engine, const std::string& name, glm::vec3 position, long long* events,
                      dk::GameObject* parent = nullptr) {
    dk::GameObject* object = engine.CreateObject(name, parent);
    object->transform().localPosition = position;
    object->AddComponent<EventCounter>()->count = events;
    return object;
}

void BuildCourt(dk::Engine& engine, long long* events) {
    dk::GameObject* floor = Thing(engine, "Floor", {0, -0.5f, 0}, events);
    floor->tag = "Land";
    auto* floorBox = floor->AddComponent<dk::BoxCollider>();
    floorBox->size = {30, 1, 40};
    floorBox->material.bounciness = 0.6f;

    dk::GameObject* board = Thing(engine, "BackBoard", {0, 5.2f, -2.6f}, events);
    board->tag = "BackBoard";
    board->AddComponent<dk::BoxCollider>()->size = {3, 2.6f, 0.2f};

    dk::GameObject* rim = Thing(engine, "Rim", {0, 4, -3.5f}, events);
    rim->tag = "Rim";
    rim->AddComponent<dk::Rigidbody>()->isKinematic = true;
    rim->AddComponent<RimSwing>();
    auto* ring = rim->AddComponent<dk::RingCollider>();
    ring->radius = 0.7f;
    ring->tubeRadius = 0.05f;
    ring->material.bounciness = 0.5f;
    for (auto [name, y, size] :
         {std::tuple{"GoalCheckTop", 0.0f, 0.8f}, std::tuple{"GoalInCheck", -0.5f, 0.6f}}) {
        auto* trigger = Thing(engine, name, {0, y, 0}, events, rim)->AddComponent<dk::BoxCollider>();
        trigger->size = {size, 0.1f, size};
        trigger->isTrigger = true;
    }

    auto* thrower = engine.CreateObject("Rack")->AddComponent<Rethrower>();
    for (int i = 0; i < kBalls; ++i) {
        dk::GameObject* ball = Thing(engine, "Ball_" + std::to_string(i + 1), {i - 3.0f, 0.5f, -10}, events);
        ball->tag = "Ball";
        auto* sphere = ball->AddComponent<dk::SphereCollider>();
        sphere->radius = 0.45f;
        sphere->material.bounciness = 0.7f;
        ball->AddComponent<dk::Rigidbody>();
        thrower->balls.push_back(ball);
    }
}

void BM_PhysicsStepSevenBallsInFlight(benchmark::State& state) {
    dk::Engine engine;
    engine.SetPhysicsFactory(dk::PhysicsWorld::Factory());
    dk::PhysicsWorld& world = *dk::PhysicsWorld::Of(engine);
    world.SetGravity({0, -60, 0});
    long long events = 0;
    BuildCourt(engine, &events);
    for (int i = 0; i < 2 * kFlightSteps; ++i) // all balls airborne
        engine.Frame(dk::Time::kFixedDeltaTime);
    world.ResetProfile();
    events = 0;

    for (auto _ : state)
        engine.Frame(dk::Time::kFixedDeltaTime); // exactly one physics step

    const auto& profile = world.profile();
    const double steps = static_cast<double>(profile.steps);
    state.counters["bullet_us"] = profile.bulletSeconds / steps * 1e6;
    state.counters["sync_us"] = profile.syncSeconds / steps * 1e6;
    state.counters["events_us"] = profile.eventSeconds / steps * 1e6;
    state.counters["overhead_ratio"] = profile.OverheadRatio();
    state.counters["events_per_step"] = static_cast<double>(events) / steps;
}
BENCHMARK(BM_PhysicsStepSevenBallsInFlight)->Unit(benchmark::kMicrosecond);

} // namespace
