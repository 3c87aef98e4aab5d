#include "tests/physics/PhysicsFixture.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace physics_test;

namespace {

struct RingCase {
    const char* name;
    glm::vec2 offset; // where the ball comes down, in the ring's plane (x, z)
    float speed;      // downwards, units per second
    float ballRadius;
    float scale;  // uniform scale of the ring's object
    bool stopped; // lands on the tube (else falls through the middle)
};

class RingStops : public ::testing::TestWithParam<RingCase> {};

// A ring of radius 0.6 and tube 0.04: a ball coming down on the tube bounces off it, even at
// throwing speed where one step covers more than the ball and tube together; a ball coming down
// the middle passes untouched.
TEST_P(RingStops, BallOnTubeBouncesBallInMiddlePasses) {
    const RingCase& c = GetParam();
    constexpr float kTube = 0.04f;
    PhysicsScene scene({0, 0, 0});
    dk::GameObject* rim = scene.Object("Rim", {0, 0, 0});
    rim->tag = "Rim";
    rim->transform().localScale = glm::vec3(c.scale);
    auto* ring = rim->AddComponent<dk::RingCollider>();
    ring->radius = 0.6f;
    ring->tubeRadius = kTube;
    ring->material.bounciness = 0.5f;
    dk::GameObject* ball =
        scene.Ball("Ball_1", {c.offset.x, 3.0f, c.offset.y}, c.ballRadius, 0.5f, {0, -c.speed, 0});

    float lowest = PositionOf(ball).y;
    const int steps = static_cast<int>(6.0f / c.speed / PhysicsScene::kStep) + 10;
    for (int i = 0; i < steps; ++i) {
        scene.Steps(1);
        lowest = std::min(lowest, PositionOf(ball).y);
    }

    if (c.stopped) {
        // A discrete step may sink the ball by one step's travel; never deeper than its own radius.
        const float sink = std::min(c.speed * PhysicsScene::kStep, c.ballRadius) + 0.005f;
        EXPECT_GE(lowest, kTube * c.scale + c.ballRadius - sink) << "the ball must not pass the tube";
        EXPECT_GT(BodyOf(ball).velocity.y, 0.0f) << "bounced back up";
        ASSERT_EQ(scene.EventsOf("Ball_1").size(), 1u);
        EXPECT_EQ(scene.EventsOf("Ball_1")[0].otherTag, "Rim");
    } else {
        EXPECT_LT(PositionOf(ball).y, -2.0f);
        EXPECT_EQ(BodyOf(ball).velocity, glm::vec3(0, -c.speed, 0)) << "nothing touched it";
        EXPECT_TRUE(scene.events.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Physics, RingStops,
    ::testing::Values(RingCase{"drop_on_tube_x", {0.6f, 0.0f}, 5.0f, 0.25f, 1.0f, true},
                      RingCase{"drop_on_tube_z", {0.0f, -0.6f}, 5.0f, 0.25f, 1.0f, true},
                      RingCase{"drop_on_tube_diagonal", {0.4243f, 0.4243f}, 5.0f, 0.25f, 1.0f, true},
                      RingCase{"throw_speed_on_tube", {0.6f, 0.0f}, 25.0f, 0.12f, 1.0f, true},
                      RingCase{"fastest_throw_on_tube", {-0.6f, 0.0f}, 27.0f, 0.12f, 1.0f, true},
                      RingCase{"faster_than_play_on_tube", {0.0f, 0.6f}, 40.0f, 0.12f, 1.0f, true},
                      RingCase{"drop_through_middle", {0.0f, 0.0f}, 5.0f, 0.25f, 1.0f, false},
                      RingCase{"fast_through_middle", {0.1f, -0.1f}, 27.0f, 0.25f, 1.0f, false},
                      RingCase{"scaled_ring_on_tube", {1.2f, 0.0f}, 5.0f, 0.25f, 2.0f, true},
                      RingCase{"scaled_ring_middle", {0.6f, 0.0f}, 5.0f, 0.25f, 2.0f, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
