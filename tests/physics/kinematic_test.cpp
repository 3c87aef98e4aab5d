#include "tests/physics/PhysicsFixture.h"

#include <gtest/gtest.h>

using namespace physics_test;

namespace {

// Moves its object along x at a set speed every physics step, as a rim mover does.
class Slider : public dk::Behaviour {
public:
    float speed = 0.0f; // units per second
    void PhysicsStep() override {
        transform().Translate({speed * engine().time().fixedDeltaTime, 0, 0}, dk::Space::World);
    }
};

struct CarryCase {
    const char* name;
    bool kinematicBody; // the hoop carries a kinematic Rigidbody; else its colliders are static ones
};

class MovedByCode : public ::testing::TestWithParam<CarryCase> {};

// A hoop moved by code carries the colliders of its child objects: a board and a trigger that start
// 5 units aside end up under a ball that falls at x = 0.
TEST_P(MovedByCode, ParentCarriesChildColliders) {
    PhysicsScene scene;
    dk::GameObject* hoop = scene.Object("Hoop", {5, 0, 0});
    if (GetParam().kinematicBody)
        hoop->AddComponent<dk::Rigidbody>()->isKinematic = true;
    dk::GameObject* board = scene.Object("Board", {0, 0, 0}, hoop);
    board->tag = "BackBoard";
    board->AddComponent<dk::BoxCollider>()->size = {2, 0.2f, 2};
    scene.Trigger("Net", {0, 1, 0}, {1, 0.2f, 1}, hoop);
    dk::GameObject* ball = scene.Ball("Ball_1", {0, 3, 0}, 0.3f);
    BodyOf(ball).useGravity = false;
    scene.Steps(2);
    EXPECT_TRUE(scene.events.empty());

    for (int i = 0; i < 10; ++i) {
        hoop->transform().Translate({-0.5f, 0, 0}, dk::Space::World);
        scene.Steps(1);
    }
    ASSERT_EQ(PositionOf(board).x, 0.0f);
    BodyOf(ball).useGravity = true;
    scene.Steps(60);

    EXPECT_NEAR(PositionOf(ball).y, 0.1f + 0.3f, 0.05f) << "rests on the board";
    const auto onBall = scene.EventsOf("Ball_1");
    ASSERT_EQ(onBall.size(), 2u);
    EXPECT_EQ(onBall[0], (Event{true, "Ball_1", "Net", "Untagged", onBall[0].frame}));
    EXPECT_EQ(onBall[1], (Event{false, "Ball_1", "Board", "BackBoard", onBall[1].frame}));
    if (GetParam().kinematicBody)
        EXPECT_EQ(scene.EventsOf("Hoop").size(), 2u) << "the body's object hears of its children's events";
    else
        EXPECT_TRUE(scene.EventsOf("Hoop").empty());
}

INSTANTIATE_TEST_SUITE_P(Physics, MovedByCode,
                         ::testing::Values(CarryCase{"kinematic_body", true},
                                           CarryCase{"static_colliders", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A moving kinematic wall pushes a ball ahead of it at its own speed.
TEST(PhysicsKinematic, MovingWallPushesBall) {
    PhysicsScene scene({0, 0, 0});
    dk::GameObject* wall = scene.Box("Wall", {-1, 0, 0}, {0.2f, 4, 4});
    wall->AddComponent<dk::Rigidbody>()->isKinematic = true;
    wall->AddComponent<Slider>()->speed = 2.0f;
    dk::GameObject* ball = scene.Ball("Ball_1", {0, 0, 0}, 0.5f);
    scene.Steps(100);

    EXPECT_NEAR(BodyOf(ball).velocity.x, 2.0f, 0.1f);
    EXPECT_GT(PositionOf(ball).x, PositionOf(wall).x + 0.55f);
    EXPECT_NEAR(PositionOf(wall).x, -1.0f + 2.0f * 100 * PhysicsScene::kStep, 1e-3f);
    EXPECT_EQ(scene.EventsOf("Ball_1").size(), 1u);
}

} // namespace
