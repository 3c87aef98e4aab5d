/*
 * Checks the layer matrix through a ball above a static floor: with their pair of layers switched
 * on the ball comes to rest and logs a contact, with it off the ball falls through. The cases
 * cover pairs fixed before play, a pair switched while the ball rests, and settings carried into
 * the next scene's world.
 */
#include "tests/physics/PhysicsFixture.h"

#include <gtest/gtest.h>

using namespace physics_test;

namespace {

struct LayerCase {
    const char* name;
    int ballLayer;
    int floorLayer;
    // A negative value skips the IgnoreLayerCollision call altogether, and ignoreB then goes
    // unused.
    int ignoreA; // pair switched off, -1 for none
    int ignoreB;
    bool collides;
};

class IgnoredLayers : public ::testing::TestWithParam<LayerCase> {};

TEST_P(IgnoredLayers, RemoveContactsBetweenTheTwoLayersOnly) {
    const LayerCase& c = GetParam();
    PhysicsScene scene;
    if (c.ignoreA >= 0)
        scene.world().IgnoreLayerCollision(c.ignoreA, c.ignoreB, true);
    scene.Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, "Land")->layer = c.floorLayer;
    dk::GameObject* ball = scene.Ball("Ball_1", {0, 2, 0}, 0.5f);
    ball->layer = c.ballLayer;
    scene.Steps(60);

    if (c.collides) {
        // The floor's centre is at -0.5 and its half height is 0.5, so its top is at 0 and a
        // resting ball of radius 0.5 has its centre at 0.5.
        EXPECT_NEAR(PositionOf(ball).y, 0.5f, 0.05f);
        EXPECT_EQ(scene.EventsOf("Ball_1").size(), 1u);
    } else {
        EXPECT_LT(PositionOf(ball).y, -5.0f) << "fell through the floor";
        EXPECT_TRUE(scene.events.empty());
    }
}

// The first three ignored pairs show that order does not matter and that 3 with 11 leaves 3 with
// 10 alone. In the last row nothing is ignored, yet a ball on layer 40 still falls through.
INSTANTIATE_TEST_SUITE_P(Physics, IgnoredLayers,
                         ::testing::Values(LayerCase{"nothing_ignored", 3, 10, -1, -1, true},
                                           LayerCase{"ball_then_floor", 3, 10, 3, 10, false},
                                           LayerCase{"floor_then_ball", 3, 10, 10, 3, false},
                                           LayerCase{"other_pair", 3, 10, 3, 11, true},
                                           LayerCase{"same_layer", 5, 5, 5, 5, false},
                                           LayerCase{"out_of_range_pair_changes_nothing", 3, 10, 3, 42, true},
                                           LayerCase{"object_outside_the_layers", 40, 10, -1, -1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Switching a pair off takes hold on a resting contact at once; switching it on again restores it.
TEST(PhysicsLayers, SwitchingDuringPlay) {
    PhysicsScene scene;
    scene.Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, "Land")->layer = 10;
    // Starts touching the floor, and keeps its default layer, which the calls below take to be 0.
    dk::GameObject* ball = scene.Ball("Ball_1", {0, 0.5f, 0}, 0.5f);
    scene.Steps(20);
    ASSERT_EQ(scene.EventsOf("Ball_1").size(), 1u);

    scene.world().IgnoreLayerCollision(0, 10, true);
    EXPECT_TRUE(scene.world().GetIgnoreLayerCollision(10, 0));
    scene.Steps(30);
    EXPECT_LT(PositionOf(ball).y, -2.0f);

    scene.world().IgnoreLayerCollision(10, 0, false);
    // The ball is below the floor by now, so it is put back above it, and its velocity is cleared
    // to drop it from rest.
    ball->transform().localPosition = {0, 2, 0};
    BodyOf(ball).velocity = glm::vec3(0.0f);
    scene.Steps(60);
    EXPECT_NEAR(PositionOf(ball).y, 0.5f, 0.05f);
    // The log is never cleared: one event from the first contact plus one from the new landing.
    EXPECT_EQ(scene.EventsOf("Ball_1").size(), 2u);
}

// Gravity and the layer matrix are settings of the engine's physics, not of one scene's world:
// the fresh world of the next scene keeps them.
TEST(PhysicsLayers, SettingsSurviveSceneLoads) {
    PhysicsScene scene;
    // Used for both scenes, so each load builds an identical floor and ball whose recorders write
    // to the same log.
    auto build = [&scene](dk::Engine&) {
        scene.Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, "Land")->layer = 10;
        scene.Ball("Ball_1", {0, 2, 0}, 0.5f)->layer = 3;
    };
    scene.engine.RegisterScene(0, build);
    scene.engine.RegisterScene(1, build);
    scene.engine.LoadScene(0);
    scene.Steps(1);
    dk::PhysicsWorld* first = &scene.world();
    first->SetGravity({0, -30, 0});
    first->IgnoreLayerCollision(3, 10, true);

    scene.Steps(4);
    const long long stepsOfFirst = first->profile().steps;
    // Makes the check after the load meaningful: had the same world lived on, its count would be
    // at least 4 + 1 = 5, not below 2.
    ASSERT_GE(stepsOfFirst, 4);

    // The pointer first must not be used from here on; its step count was copied above for that
    // reason.
    scene.engine.LoadScene(1);
    scene.Steps(1);
    dk::PhysicsWorld* second = &scene.world();
    // The old world is freed by then, so its address may well come back: the step count tells.
    EXPECT_LT(second->profile().steps, 2) << "a scene load makes a fresh world";
    EXPECT_EQ(second->Gravity(), glm::vec3(0, -30, 0));
    EXPECT_TRUE(second->GetIgnoreLayerCollision(10, 3));
    scene.Steps(60);
    // Looked up by name because this ball was built by the second load. It drops past the floor
    // only if the ignored pair really works in the new world, not just reads back.
    EXPECT_LT(PositionOf(scene.engine.Find("Ball_1")).y, -5.0f);
}

} // namespace
