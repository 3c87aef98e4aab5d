/*
 * Runs small scenes on the physics world and checks pausing, gravity, poses and velocities set
 * from code, non-finite input, objects that outlive a scene, and repeatability. Each test builds
 * its own PhysicsScene, advances it by fixed steps or by frames, then reads positions, velocities
 * and the scene's recorded events. The determinism part plays a scripted court from a seed, with
 * HoopMover and Thrower driving the bodies, and compares whole recordings bit by bit.
 */
#include "tests/physics/PhysicsFixture.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

using namespace physics_test;

namespace {

// Counts its physics steps.
class StepCounter : public dk::Behaviour {
public:
    int steps = 0;
    void PhysicsStep() override { ++steps; }
};

TEST(PhysicsWorld, NothingMovesAndNothingFiresAtTimeScaleZero) {
    PhysicsScene scene;
    scene.Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, "Land");
    dk::GameObject* falling = scene.Ball("Ball_1", {0, 0.6f, 0}, 0.5f, 0.0f, {0, -5, 0});
    dk::GameObject* flying = scene.Ball("Ball_2", {3, 4, 0}, 0.5f, 0.0f, {2, 8, 1});
    auto* counter = falling->AddComponent<StepCounter>();
    scene.Steps(1);
    // The underside starts 0.1 above the floor's top, and one 0.02 s step at 5 units/s covers
    // about that much. The landing is therefore due but not yet reported when time stops.
    ASSERT_TRUE(scene.events.empty());

    scene.engine.time().timeScale = 0.0f;
    const glm::vec3 a = PositionOf(falling);
    const glm::vec3 b = PositionOf(flying);
    const int steps = counter->steps;
    // 100 frames are about 1.67 s, roughly 83 steps at normal scale, so the pending landing would
    // show up if time leaked through.
    for (int i = 0; i < 100; ++i)
        scene.engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(PositionOf(falling), a);
    EXPECT_EQ(PositionOf(flying), b);
    EXPECT_EQ(counter->steps, steps);
    EXPECT_TRUE(scene.events.empty());

    scene.engine.time().timeScale = 1.0f;
    scene.Steps(5);
    EXPECT_NE(PositionOf(flying), b);
    // Exactly one event: the pause neither swallowed the pending landing nor reported it twice.
    EXPECT_EQ(scene.EventsOf("Ball_1").size(), 1u);
}

// Bullet integrates semi-implicitly: after n steps v = g n dt and y = y0 + g dt^2 n (n + 1) / 2.
TEST(PhysicsWorld, GravityPullsAsSet) {
    PhysicsScene scene({0, -60, 0});
    EXPECT_EQ(scene.world().Gravity(), glm::vec3(0, -60, 0));
    dk::GameObject* ball = scene.Ball("Ball_1", {0, 100, 0}, 0.5f);
    BodyOf(ball).angularDamping = 0.0f;
    scene.Steps(10);
    const float dt = PhysicsScene::kStep;
    EXPECT_NEAR(BodyOf(ball).velocity.y, -60.0f * dt * 10, 1e-3f);
    // With dt = 0.02 the velocity is -60 * 0.02 * 10 = -12, and the drop is 60 * 0.0004 * 55 =
    // 1.32, giving y = 98.68. The continuous formula g t^2 / 2 would give a drop of only 1.2, well
    // outside the tolerance.
    EXPECT_NEAR(PositionOf(ball).y, 100.0f - 60.0f * dt * dt * 10 * 11 / 2, 1e-3f);

    // The new gravity must reach a body already in the world. The comparison below is exact, so
    // any leftover pull or linear damping would fail it.
    scene.world().SetGravity({0, 0, 0});
    const glm::vec3 velocity = BodyOf(ball).velocity;
    scene.Steps(5);
    EXPECT_EQ(BodyOf(ball).velocity, velocity);
}

// Code may place a dynamic body, set its velocity and rotate it between steps; the world takes it up.
TEST(PhysicsWorld, CodeSetsPoseAndVelocity) {
    PhysicsScene scene({0, 0, 0});
    dk::GameObject* ball = scene.Ball("Ball_1", {0, 0, 0}, 0.5f);
    dk::Rigidbody& body = BodyOf(ball);
    body.velocity = {1, 0, 0};
    scene.Steps(10);
    EXPECT_NEAR(PositionOf(ball).x, 0.2f, 1e-5f);

    ball->transform().localPosition = {5, 5, 5};
    scene.Steps(1);
    // The step starts from the new place: 5 + 1 * 0.02 = 5.02.
    EXPECT_NEAR(PositionOf(ball).x, 5.02f, 1e-5f) << "teleported, velocity kept";
    EXPECT_EQ(body.velocity, glm::vec3(1, 0, 0));

    ball->transform().Rotate({-10, 0, 0}, dk::Space::World);
    const glm::quat turned = ball->transform().Rotation();
    scene.Steps(1);
    // q and -q are the same rotation, so the absolute dot product is compared with 1.
    EXPECT_NEAR(std::fabs(glm::dot(ball->transform().Rotation(), turned)), 1.0f, 1e-5f);

    body.velocity = {0, 0, -3};
    body.AddForce({0, 50, 0}); // mass 1: 50 units/s^2 for one step
    scene.Steps(1);
    EXPECT_NEAR(body.velocity.y, 1.0f, 1e-4f);
    EXPECT_EQ(body.velocity.z, -3.0f);
}

// Placements and velocities that are not numbers never reach Bullet: the body keeps its last good
// values (written back into the fields), the rest of the world carries on, and a later good
// placement takes hold.
TEST(PhysicsWorld, NonFiniteInputIsDropped) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    PhysicsScene scene;
    scene.Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, "Land");
    dk::GameObject* ball = scene.Ball("Ball_1", {0, 0.5f, 0}, 0.5f);
    dk::GameObject* other = scene.Ball("Ball_2", {3, 4, 0}, 0.5f);
    dk::GameObject* wall = scene.Box("Wall", {-5, 1, 0}, {1, 2, 1});
    scene.Steps(5);

    ball->transform().localPosition = {nan, 1, 0};
    BodyOf(ball).velocity = {0, nan, 0};
    BodyOf(ball).AddForce({nan, 0, 0});
    wall->transform().localPosition = {nan, nan, nan};
    scene.Steps(5);
    // Only x of the placement was NaN, yet y = 1 must not take hold either: a bad placement is
    // dropped whole, and the ball stays resting at its radius.
    EXPECT_NEAR(PositionOf(ball).y, 0.5f, 0.05f);
    EXPECT_TRUE(std::isfinite(PositionOf(ball).x));
    EXPECT_TRUE(std::isfinite(BodyOf(ball).velocity.y));

    ball->transform().localPosition = {1, 3, 0};
    scene.Steps(60);
    EXPECT_NEAR(PositionOf(ball).x, 1.0f, 1e-3f);
    EXPECT_NEAR(PositionOf(ball).y, 0.5f, 0.05f);
    EXPECT_NEAR(PositionOf(other).y, 0.5f, 0.05f) << "the rest of the world carried on";
    // One event for settling on the floor at the start and one for landing again after the
    // placement at y = 3; the bad input in between adds none.
    EXPECT_EQ(scene.EventsOf("Ball_1").size(), 2u);
}

// A surviving object's collider joins the next scene's fresh world.
TEST(PhysicsWorld, SurvivorsJoinTheNextWorld) {
    PhysicsScene scene;
    dk::GameObject* keeper = nullptr;
    scene.engine.RegisterScene(0, [&](dk::Engine& engine) {
        keeper = scene.Ball("Keeper", {0, 2, 0}, 0.5f);
        engine.DontDestroyOnLoad(keeper);
    });
    scene.engine.RegisterScene(1, [&](dk::Engine&) {
        scene.Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, "Land");
    });
    scene.engine.LoadScene(0);
    scene.Steps(1);
    // keeper is null until scene 0's builder has run, so it is used only after the load and a
    // step. That step let it fall a little, hence the reset height.
    keeper->transform().localPosition = {0, 2, 0};
    scene.engine.LoadScene(1);
    scene.Steps(60);
    // Just the keeper and the floor: the survivor is registered once in the new world.
    EXPECT_EQ(scene.world().ColliderCount(), 2);
    EXPECT_NEAR(PositionOf(keeper).y, 0.5f, 0.05f);
    EXPECT_EQ(scene.EventsOf("Keeper").size(), 1u);
}

// --- determinism ------------------------------------------------------------------------------

// Moves the hoop side to side as a rim does, every frame by the frame's time.
class HoopMover : public dk::Behaviour {
public:
    void EveryFrame() override {
        const float dt = engine().time().deltaTime;
        transform().Translate({m_direction * 2.0f * dt, 0, 0}, dk::Space::World);
        // The direction is set by side, not flipped, so a hoop still past the limit on the next
        // frame keeps heading back instead of jittering there.
        if (transform().Position().x > 1.2f)
            m_direction = -1.0f;
        else if (transform().Position().x < -1.2f)
            m_direction = 1.0f;
    }

private:
    float m_direction = 1.0f;
};

// Throws each ball in turn from the rack with a random speed, spinning it back as it flies.
class Thrower : public dk::Behaviour {
public:
    std::vector<dk::GameObject*> balls;
    void PhysicsStep() override {
        // A throw every 15 steps is one per 0.3 s. With seven balls each is thrown again after 105
        // steps, 2.1 s, wherever it is by then. balls must be filled before the 15th step, as its
        // size is the divisor below.
        if (++m_steps % 15 != 0)
            return;
        dk::GameObject* ball = balls[m_next++ % balls.size()];
        // Both draws of a throw come from the engine's generator, so the seed and the order of
        // these calls fix the whole sequence.
        ball->transform().localPosition = {engine().random().Range(-1.0f, 1.0f), 1.0f, -10.0f};
        auto* body = ball->GetComponent<dk::Rigidbody>();
        const float speed = engine().random().Range(18.0f, 27.0f);
        // The vector has length 1 and points 63 degrees above the horizontal, so speed is the true
        // launch speed: 20 gives about 17.8 up and 9.1 forward.
        body->velocity = glm::vec3(0.0f, 0.8910065f, 0.4539905f) * speed;
        body->angularVelocity = {-8.7f, 0, 0};
    }

private:
    int m_steps = 0;
    size_t m_next = 0;
};

struct Recording {
    std::vector<float> samples; // every ball's position, rotation and velocity after every frame
    std::vector<Event> events;
};

// Builds a fresh scene on every call, so two runs share nothing but the code and the seed.
Recording PlayCourt(uint32_t seed) {
    PhysicsScene scene({0, -60, 0}, seed);
    scene.Box("Floor", {0, -0.5f, 0}, {30, 1, 40}, "Land", 0.6f);
    scene.Box("Board", {0, 5.2f, -2.6f}, {3, 2.6f, 0.2f}, "BackBoard", 0.4f);
    dk::GameObject* hoop = scene.Object("Rim", {0, 4, -3.5f});
    hoop->tag = "Rim";
    hoop->AddComponent<dk::Rigidbody>()->isKinematic = true;
    hoop->AddComponent<HoopMover>();
    auto* ring = hoop->AddComponent<dk::RingCollider>();
    ring->radius = 0.7f;
    ring->tubeRadius = 0.05f;
    ring->material.bounciness = 0.5f;
    scene.Trigger("GoalTop", {0, 0, 0}, {0.8f, 0.05f, 0.8f}, hoop);
    scene.Trigger("GoalIn", {0, -0.5f, 0}, {0.6f, 0.05f, 0.6f}, hoop);
    auto* thrower = scene.Object("Thrower", {0, 0, 0})->AddComponent<Thrower>();
    // x runs from -3 to 3 in steps of 1; at radius 0.45 neighbours start 0.1 apart and do not
    // touch.
    for (int i = 1; i <= 7; ++i)
        thrower->balls.push_back(scene.Ball("Ball_" + std::to_string(i), {i - 4.0f, 0.5f, -10}, 0.45f, 0.7f));

    Recording out;
    for (int frame = 0; frame < 600; ++frame) {
        // Frames of 1/60 s do not line up with steps of 0.02 s: six frames hold five steps. The
        // recording thus also covers how steps are shared out among frames.
        scene.engine.Frame(1.0f / 60.0f);
        for (dk::GameObject* ball : thrower->balls) {
            const glm::vec3 p = ball->transform().Position();
            const glm::quat q = ball->transform().Rotation();
            const glm::vec3 v = ball->GetComponent<dk::Rigidbody>()->velocity;
            out.samples.insert(out.samples.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w, v.x, v.y, v.z});
        }
    }
    out.events = scene.events;
    return out;
}

TEST(PhysicsWorld, SameScriptSameTrajectoryToTheLastBit) {
    const Recording first = PlayCourt(7);
    const Recording second = PlayCourt(7);
    ASSERT_EQ(first.samples.size(), second.samples.size());
    // Compares bits, not values: 0 and -0 would differ here though == calls them equal. The size
    // check above must come first, as the length is taken from the first run alone.
    EXPECT_EQ(std::memcmp(first.samples.data(), second.samples.data(), first.samples.size() * sizeof(float)),
              0);
    EXPECT_EQ(first.events, second.events);

    // The run is busy enough to mean something: rim, board, floor and goal triggers all met.
    auto count = [&](const std::string& other) {
        return std::count_if(first.events.begin(), first.events.end(), [&](const Event& e) {
            return e.receiver.rfind("Ball_", 0) == 0 && e.other == other;
        });
    };
    // Each of the seven balls settles on the floor once at the start, so more than 7 requires
    // landings after throws.
    EXPECT_GT(count("Floor"), 7);
    EXPECT_GT(count("Rim") + count("Board"), 0);
    EXPECT_GT(count("GoalTop"), 0);

    const Recording other = PlayCourt(8);
    // The lengths match whatever the seed: 600 frames * 7 balls * 10 floats = 42000 samples.
    EXPECT_NE(std::memcmp(first.samples.data(), other.samples.data(), first.samples.size() * sizeof(float)),
              0)
        << "another seed throws differently";
}

} // namespace
