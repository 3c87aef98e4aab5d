#include "tests/physics/PhysicsFixture.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace physics_test;

namespace {

struct StackCase {
    const char* name;
    float speed;   // units per second
    float gap;     // between the two triggers' centres
    bool upwards;  // thrown up through the stack instead of dropping into it
    bool sameStep; // both entries surface after the same step
};

class StackedTriggers : public ::testing::TestWithParam<StackCase> {};

// A goal-like stack of two thin triggers: the ball enters them in the order it passes them, once
// each, and both the triggers and the ball hear of it.
TEST_P(StackedTriggers, EnteredInPassingOrderOnceEach) {
    const StackCase& c = GetParam();
    PhysicsScene scene({0, 0, 0});
    scene.Trigger("Upper", {0, 0, 0}, {1.2f, 0.02f, 1.2f});
    scene.Trigger("Lower", {0, -c.gap, 0}, {1.2f, 0.02f, 1.2f});
    const float startY = c.upwards ? -c.gap - 2.0f : 2.0f;
    scene.Ball("Ball_1", {0, startY, 0}, 0.25f, 0.0f, {0, c.upwards ? c.speed : -c.speed, 0});
    scene.Steps(static_cast<int>(std::ceil((4.0f + c.gap) / c.speed / PhysicsScene::kStep)) + 5);

    const std::string first = c.upwards ? "Lower" : "Upper";
    const std::string second = c.upwards ? "Upper" : "Lower";
    ASSERT_EQ(scene.events.size(), 4u);
    EXPECT_EQ(scene.events[0], (Event{true, first, "Ball_1", "Ball", scene.events[0].frame}));
    EXPECT_EQ(scene.events[1], (Event{true, "Ball_1", first, "Untagged", scene.events[0].frame}));
    EXPECT_EQ(scene.events[2], (Event{true, second, "Ball_1", "Ball", scene.events[2].frame}));
    EXPECT_EQ(scene.events[3], (Event{true, "Ball_1", second, "Untagged", scene.events[2].frame}));
    if (c.sameStep)
        EXPECT_EQ(scene.events[0].frame, scene.events[2].frame);
    else
        EXPECT_LT(scene.events[0].frame, scene.events[2].frame);
}

INSTANTIATE_TEST_SUITE_P(Physics, StackedTriggers,
                         ::testing::Values(StackCase{"slow_drop", 5.0f, 0.6f, false, false},
                                           StackCase{"shot_speed", 15.0f, 0.6f, false, false},
                                           StackCase{"fastest_throw", 27.0f, 0.6f, false, false},
                                           StackCase{"both_in_one_step", 27.0f, 0.12f, false, true},
                                           StackCase{"slow_both_in_one_step", 6.0f, 0.04f, false, true},
                                           StackCase{"slow_from_below_one_step", 6.0f, 0.04f, true, true},
                                           StackCase{"from_below", 15.0f, 0.6f, true, false},
                                           StackCase{"from_below_one_step", 27.0f, 0.12f, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

class ThinTrigger : public ::testing::TestWithParam<float> {};

// A small fast ball jumps clean over a thin trigger between two steps and still enters it.
TEST_P(ThinTrigger, FastBallStillEntersIt) {
    const float speed = GetParam();
    constexpr float kRadius = 0.1f;
    constexpr float kThickness = 0.01f;
    PhysicsScene scene({0, 0, 0});
    scene.Trigger("Thin", {0, 0, 0}, {2, kThickness, 2});
    dk::GameObject* ball = scene.Ball("Ball_1", {0, 3.03f, 0}, kRadius, 0.0f, {0, -speed, 0});

    bool everOverlapped = false;
    for (int i = 0; i < 30; ++i) {
        scene.Steps(1);
        everOverlapped |= std::fabs(PositionOf(ball).y) < kRadius + kThickness * 0.5f;
    }
    ASSERT_FALSE(everOverlapped) << "the ball must jump the trigger for this test to mean anything";
    EXPECT_LT(PositionOf(ball).y, -3.0f);
    ASSERT_EQ(scene.EventsOf("Thin").size(), 1u);
    ASSERT_EQ(scene.EventsOf("Ball_1").size(), 1u);
    EXPECT_EQ(scene.EventsOf("Ball_1")[0].other, "Thin");
}

INSTANTIATE_TEST_SUITE_P(Physics, ThinTrigger, ::testing::Values(27.0f, 40.0f, 60.0f));

// Moves its object up and down by a set amount every physics step, across a resting ball's edge.
class Shaker : public dk::Behaviour {
public:
    float amplitude = 0.0f; // units either side of the start
    void PhysicsStep() override {
        transform().localPosition.y += (m_up ? 2.0f : -2.0f) * amplitude;
        m_up = !m_up;
    }

private:
    bool m_up = true;
};

// A trigger whose face wavers around a ball's surface by a hair (a moving hoop under a ball lodged
// in it) is entered once; one that really leaves the ball and comes back is entered every time.
TEST(PhysicsTriggers, HairlineWaveringIsOneEntry) {
    struct Case {
        float amplitude;
        size_t entries; // in 100 steps
    };
    for (const Case c : {Case{0.001f, 1}, Case{0.004f, 1}, Case{0.03f, 50}}) {
        PhysicsScene scene({0, 0, 0});
        scene.Trigger("Plate", {0, -0.5f - c.amplitude, 0}, {4, 1, 4})->AddComponent<Shaker>()->amplitude =
            c.amplitude;
        scene.Ball("Ball_1", {0, 0.5f, 0}, 0.5f);
        scene.Steps(100);
        EXPECT_EQ(scene.EventsOf("Ball_1").size(), c.entries) << "amplitude " << c.amplitude;
    }
}

TEST(PhysicsTriggers, TriggerPushesNothing) {
    PhysicsScene scene({0, 0, 0});
    scene.Trigger("Volume", {3, 0, 0}, {1, 1, 1});
    dk::GameObject* ball = scene.Ball("Ball_1", {0, 0, 0}, 0.25f, 0.0f, {10, 0, 0});
    scene.Steps(60);
    EXPECT_EQ(BodyOf(ball).velocity, glm::vec3(10, 0, 0));
    EXPECT_EQ(scene.EventsOf("Volume").size(), 1u);
}

// Only pairs with a moving body meet: a trigger and a box lying in a static floor raise nothing.
TEST(PhysicsTriggers, StaticOverlapsRaiseNothing) {
    PhysicsScene scene;
    scene.Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, "Land");
    scene.Trigger("Buried", {0, -0.5f, 0}, {1, 1, 1});
    scene.Box("Rock", {2, -0.4f, 0}, {1, 1, 1});
    scene.Steps(20);
    EXPECT_TRUE(scene.events.empty());
}

struct SwitchCase {
    const char* name;
    void (*off)(PhysicsScene&, bool on);
};

class SwitchedOff : public ::testing::TestWithParam<SwitchCase> {};

// A collider switched off (or on an inactive object) takes no part; switched on again inside the
// trigger it enters afresh, as a ball released inside a volume does.
TEST_P(SwitchedOff, TakesNoPartAndEntersAgainWhenBack) {
    PhysicsScene scene({0, 0, 0});
    scene.Trigger("Volume", {0, 0, 0}, {2, 2, 2});
    scene.Ball("Ball_1", {0, 0, 0}, 0.25f);
    scene.Steps(5);
    ASSERT_EQ(scene.EventsOf("Volume").size(), 1u);

    GetParam().off(scene, false);
    scene.Steps(10);
    EXPECT_EQ(scene.EventsOf("Volume").size(), 1u) << "nothing while switched off";

    GetParam().off(scene, true);
    scene.Steps(10);
    EXPECT_EQ(scene.EventsOf("Volume").size(), 2u) << "one fresh entry after switching back on";
    EXPECT_EQ(scene.EventsOf("Ball_1").size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, SwitchedOff,
    ::testing::Values(
        SwitchCase{
            "ball_collider",
            [](PhysicsScene& s, bool on) {
                s.engine.FindIncludingInactive("Ball_1")->GetComponent<dk::SphereCollider>()->SetEnabled(on);
            }},
        SwitchCase{"ball_object",
                   [](PhysicsScene& s, bool on) { s.engine.FindIncludingInactive("Ball_1")->SetActive(on); }},
        SwitchCase{"trigger_collider",
                   [](PhysicsScene& s, bool on) {
                       s.engine.Find("Volume")->GetComponent<dk::BoxCollider>()->SetEnabled(on);
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// A held ball: its collider is off, so it hangs where code puts it; released with a velocity it flies.
TEST(PhysicsTriggers, BallWithColliderOffStaysWhereCodePutsIt) {
    PhysicsScene scene;
    dk::GameObject* ball = scene.Ball("Ball_1", {0, 5, 0}, 0.25f);
    auto* sphere = ball->GetComponent<dk::SphereCollider>();
    sphere->SetEnabled(false);
    scene.Steps(10);
    EXPECT_EQ(PositionOf(ball), glm::vec3(0, 5, 0));
    EXPECT_EQ(scene.world().BodyCount(), 0);

    ball->transform().localPosition = {1, 2, 3};
    scene.Steps(10);
    EXPECT_EQ(PositionOf(ball), glm::vec3(1, 2, 3));

    sphere->SetEnabled(true);
    BodyOf(ball).velocity = {0, 0, 20};
    scene.Steps(1);
    EXPECT_GT(PositionOf(ball).z, 3.3f);
    EXPECT_LT(PositionOf(ball).y, 2.0f) << "falls again";
}

} // namespace
