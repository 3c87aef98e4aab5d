#include "tests/physics/PhysicsFixture.h"

#include <gtest/gtest.h>

using namespace physics_test;

namespace {

struct BounceCase {
    const char* name;
    float bounciness; // of ball and floor alike
    float dropHeight; // ball bottom above the floor
};

class BounceContacts : public ::testing::TestWithParam<BounceCase> {};

// A ball dropped on the floor raises one contact-begin per landing: counted against the landings
// read off its own trajectory (vertical velocity turning from falling to rising or resting).
TEST_P(BounceContacts, OneContactBeganPerLanding) {
    const BounceCase& c = GetParam();
    PhysicsScene scene;
    scene.Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, "Land", c.bounciness);
    dk::GameObject* ball = scene.Ball("Ball_1", {0, 0.5f + c.dropHeight, 0}, 0.5f, c.bounciness);
    dk::Rigidbody& body = BodyOf(ball);

    // A landing: the vertical velocity jumps upwards, more than gravity could ever change it.
    int landings = 0;
    bool falling = false;
    float apex = 0.0f; // of the current bounce, above the floor
    for (int step = 0; step < 1500; ++step) {
        const float before = body.velocity.y;
        scene.Steps(1);
        const float after = body.velocity.y;
        if (after < before - 0.5f && after < -1.0f && !falling) {
            // Stop once the bounces get low enough to merge with resting.
            if (landings > 0 && apex < 0.3f)
                break;
            falling = true;
        }
        if (falling && after > before + 1.0f) {
            ++landings;
            falling = false;
            apex = 0.0f;
        }
        if (!falling)
            apex = std::max(apex, PositionOf(ball).y - 0.5f);
    }
    if (c.bounciness == 0.0f) {
        scene.Steps(200); // resting on the floor raises nothing more
        EXPECT_EQ(landings, 1);
    } else {
        EXPECT_GE(landings, 3) << "the case should bounce a few times";
    }

    const auto onBall = scene.EventsOf("Ball_1");
    const auto onFloor = scene.EventsOf("Floor");
    EXPECT_EQ(static_cast<int>(onBall.size()), landings);
    EXPECT_EQ(static_cast<int>(onFloor.size()), landings);
    for (const Event& e : onBall) {
        EXPECT_FALSE(e.trigger);
        EXPECT_EQ(e.other, "Floor");
        EXPECT_EQ(e.otherTag, "Land");
    }
    for (const Event& e : onFloor)
        EXPECT_EQ(e.otherTag, "Ball");
}

INSTANTIATE_TEST_SUITE_P(Physics, BounceContacts,
                         ::testing::Values(BounceCase{"dead", 0.0f, 3.0f}, BounceCase{"lively", 0.8f, 3.0f},
                                           BounceCase{"high_drop", 0.6f, 8.0f},
                                           BounceCase{"springy", 0.9f, 1.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsContacts, RollingBallIsOneContact) {
    PhysicsScene scene;
    scene.Box("Floor", {0, -0.5f, 0}, {60, 1, 60}, "Land");
    dk::GameObject* ball = scene.Ball("Ball_1", {0, 0.5f, 0}, 0.5f, 0.0f, {6, 0, 0});
    scene.Steps(150);
    EXPECT_GT(PositionOf(ball).x, 5.0f) << "the ball rolls along the floor";
    EXPECT_EQ(scene.EventsOf("Ball_1").size(), 1u);
}

// Colliders on a child object belong to the body: the floor sees the child's collider, and both
// the child and the body's object hear of the contact.
TEST(PhysicsContacts, ChildColliderBelongsToItsBody) {
    PhysicsScene scene;
    scene.Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, "Land");
    dk::GameObject* body = scene.Ball("Body", {0, 3, 0}, 0.3f);
    dk::GameObject* foot = scene.Object("Foot", {0, -1.0f, 0}, body);
    foot->tag = "Foot";
    foot->AddComponent<dk::BoxCollider>()->size = {2.0f, 0.4f, 2.0f}; // wide enough to stand on

    EXPECT_EQ(foot->GetComponent<dk::BoxCollider>()->attachedRigidbody(), &BodyOf(body));
    scene.Steps(100);

    EXPECT_EQ(scene.world().BodyCount(), 1);
    const auto onFloor = scene.EventsOf("Floor");
    ASSERT_EQ(onFloor.size(), 1u);
    EXPECT_EQ(onFloor[0].other, "Foot");
    ASSERT_EQ(scene.EventsOf("Foot").size(), 1u);
    EXPECT_EQ(scene.EventsOf("Foot")[0].other, "Floor");
    ASSERT_EQ(scene.EventsOf("Body").size(), 1u) << "the body's object hears of its child's contact";
    EXPECT_EQ(scene.EventsOf("Body")[0].other, "Floor");
    // The foot, 1.2 below the body's centre with a half height of 0.2, rests on the floor.
    EXPECT_NEAR(PositionOf(body).y, 1.2f, 0.05f);
    EXPECT_NEAR(PositionOf(foot).y, 0.2f, 0.05f);
}

// Bounciness combines as the average of both surfaces, at every speed: fast impacts, which use
// continuous collision, bounce as much as slow ones.
TEST(PhysicsContacts, BouncinessIsTheAverageOfBothSurfaces) {
    struct Case {
        float ball, floor, speed;
    };
    for (const Case c : {Case{1.0f, 0.0f, 8.0f}, Case{0.0f, 1.0f, 8.0f}, Case{0.5f, 0.5f, 8.0f},
                         Case{1.0f, 0.0f, 25.0f}, Case{0.5f, 0.5f, 40.0f}, Case{0.8f, 0.4f, 18.0f}}) {
        PhysicsScene scene({0, 0, 0});
        scene.Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, "Land", c.floor);
        dk::GameObject* ball = scene.Ball("Ball_1", {0, 0.5f + 1.37f, 0}, 0.5f, c.ball, {0, -c.speed, 0});
        scene.Steps(40);
        const float expected = 0.5f * (c.ball + c.floor);
        EXPECT_NEAR(BodyOf(ball).velocity.y / c.speed, expected, 0.08f)
            << "ball " << c.ball << " floor " << c.floor << " at " << c.speed;
        EXPECT_EQ(scene.EventsOf("Ball_1").size(), 1u);
    }
}

} // namespace
