#include "tests/physics/PhysicsFixture.h"

#include <gtest/gtest.h>

using namespace physics_test;

namespace {

enum class Shape { Sphere, Box, Ring };

struct RayCase {
    const char* name;
    Shape shape;
    glm::vec3 origin;
    glm::vec3 direction; // need not be unit length
    float maxDistance;
    bool hits;
    float distance;   // expected, when it hits
    glm::vec3 normal; // expected, when it hits
};

class ColliderRaycast : public ::testing::TestWithParam<RayCase> {};

// The target sits at (0, 0, 10): a sphere of radius 0.5, a unit box, or a ring of radius 0.6 and
// tube 0.1 lying flat. A wall stands between origin and target in every case: the test is against
// the one collider, nothing else blocks it.
TEST_P(ColliderRaycast, TestsTheOneColliderOnly) {
    const RayCase& c = GetParam();
    PhysicsScene scene({0, 0, 0});
    scene.Box("Wall", {0, 0, 5}, {10, 10, 0.2f});
    dk::GameObject* target = scene.Object("Target", {0, 0, 10});
    dk::Collider* collider = nullptr;
    switch (c.shape) {
    case Shape::Sphere:
        collider = target->AddComponent<dk::SphereCollider>();
        break;
    case Shape::Box:
        collider = target->AddComponent<dk::BoxCollider>();
        break;
    case Shape::Ring: {
        auto* ring = target->AddComponent<dk::RingCollider>();
        ring->radius = 0.6f;
        ring->tubeRadius = 0.1f;
        collider = ring;
        break;
    }
    }
    scene.Steps(1);

    dk::RaycastHit hit;
    const bool hits = collider->Raycast({c.origin, c.direction}, c.maxDistance, hit);
    ASSERT_EQ(hits, c.hits);
    if (!c.hits)
        return;
    EXPECT_NEAR(hit.distance, c.distance, 2e-3f);
    EXPECT_NEAR(glm::dot(hit.normal, c.normal), 1.0f, 1e-3f);
    EXPECT_NEAR(glm::length(hit.point - (c.origin + glm::normalize(c.direction) * c.distance)), 0.0f, 2e-3f);
    EXPECT_EQ(hit.collider, collider);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, ColliderRaycast,
    ::testing::Values(
        RayCase{"sphere_head_on", Shape::Sphere, {0, 0, 0}, {0, 0, 1}, 16.5f, true, 9.5f, {0, 0, -1}},
        RayCase{"sphere_unnormalised_direction",
                Shape::Sphere,
                {0, 0, 0},
                {0, 0, 3},
                16.5f,
                true,
                9.5f,
                {0, 0, -1}},
        RayCase{"sphere_from_above", Shape::Sphere, {0, 8, 10}, {0, -1, 0}, 16.5f, true, 7.5f, {0, 1, 0}},
        RayCase{"sphere_beside_the_ray", Shape::Sphere, {0.6f, 0, 0}, {0, 0, 1}, 16.5f, false, 0, {}},
        RayCase{"sphere_beyond_reach", Shape::Sphere, {0, 0, 0}, {0, 0, 1}, 9.4f, false, 0, {}},
        RayCase{"sphere_behind_origin", Shape::Sphere, {0, 0, 12}, {0, 0, 1}, 16.5f, false, 0, {}},
        RayCase{"zero_direction", Shape::Sphere, {0, 0, 0}, {0, 0, 0}, 16.5f, false, 0, {}},
        RayCase{"box_face", Shape::Box, {0, 0, 0}, {0, 0, 1}, 16.5f, true, 9.5f, {0, 0, -1}},
        RayCase{"box_beside", Shape::Box, {0, 0.6f, 0}, {0, 0, 1}, 16.5f, false, 0, {}},
        RayCase{"ring_through_the_middle", Shape::Ring, {0, 5, 10}, {0, -1, 0}, 16.5f, false, 0, {}},
        RayCase{"ring_onto_the_tube", Shape::Ring, {0.6f, 5, 10}, {0, -1, 0}, 16.5f, true, 4.9f, {0, 1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsRaycast, FollowsTheColliderAtOnceAndSkipsSwitchedOffOnes) {
    PhysicsScene scene({0, 0, 0});
    dk::GameObject* ball = scene.Ball("Ball_1", {0, 0, 10}, 0.5f);
    ball->transform().localScale = glm::vec3(2.0f);
    auto* sphere = ball->GetComponent<dk::SphereCollider>();
    dk::RaycastHit hit;
    ASSERT_TRUE(sphere->Raycast({{0, 0, 0}, {0, 0, 1}}, 16.5f, hit));
    EXPECT_NEAR(hit.distance, 9.0f, 2e-3f) << "the object's scale grows the radius";

    ball->transform().localPosition = {3, 0, 10}; // moved by code, no step taken yet
    EXPECT_FALSE(sphere->Raycast({{0, 0, 0}, {0, 0, 1}}, 16.5f, hit));
    ASSERT_TRUE(sphere->Raycast({{3, 0, 0}, {0, 0, 1}}, 16.5f, hit));

    sphere->SetEnabled(false);
    EXPECT_FALSE(sphere->Raycast({{3, 0, 0}, {0, 0, 1}}, 16.5f, hit));
}

// A collider the world has already built a shape for, then resized by code with no step since: the
// ray sees the new size at once, and again after the world has caught up.
struct ResizeCase {
    const char* name;
    bool dynamic;   // a ball's collider is part of its body's shape; a static one has its own object
    float radius;   // the new radius, 0.5 before
    float scale;    // the new object scale, 1 before
    float distance; // from the ray's origin at z = 0 to the sphere centred at z = 10
};

class ColliderRaycastAfterResize : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(ColliderRaycastAfterResize, SeesTheNewSizeBeforeTheNextStep) {
    const ResizeCase& c = GetParam();
    PhysicsScene scene({0, 0, 0});
    dk::GameObject* object =
        c.dynamic ? scene.Ball("Ball_1", {0, 0, 10}, 0.5f) : scene.Object("Post", {0, 0, 10});
    auto* sphere =
        c.dynamic ? object->GetComponent<dk::SphereCollider>() : object->AddComponent<dk::SphereCollider>();
    scene.Steps(2);
    const dk::Ray ray{{0, 0, 0}, {0, 0, 1}};
    dk::RaycastHit hit;
    ASSERT_TRUE(sphere->Raycast(ray, 16.5f, hit));
    EXPECT_NEAR(hit.distance, 9.5f, 2e-3f) << "as built";

    sphere->radius = c.radius;
    object->transform().localScale = glm::vec3(c.scale);
    ASSERT_TRUE(sphere->Raycast(ray, 16.5f, hit));
    EXPECT_NEAR(hit.distance, c.distance, 2e-3f) << "changed, no step yet";
    scene.Steps(1);
    ASSERT_TRUE(sphere->Raycast(ray, 16.5f, hit));
    EXPECT_NEAR(hit.distance, c.distance, 2e-3f) << "after the world rebuilt it";
}

INSTANTIATE_TEST_SUITE_P(Physics, ColliderRaycastAfterResize,
                         ::testing::Values(ResizeCase{"ball_radius", true, 1.5f, 1.0f, 8.5f},
                                           ResizeCase{"ball_scale", true, 0.5f, 3.0f, 8.5f},
                                           ResizeCase{"static_radius", false, 1.5f, 1.0f, 8.5f},
                                           ResizeCase{"static_scale", false, 0.5f, 0.5f, 9.75f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The world keeps the records of colliders that leave it and hands them to the next ones. A ball
// taking over the record of a ring (many parts, a compound) is a plain ball: the ray sees the
// sphere, and it drops onto the floor and rests there.
TEST(PhysicsRaycast, AColliderReusingTheRecordOfAnotherHasItsOwnShape) {
    PhysicsScene scene({0, -10, 0});
    scene.Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, "Land");
    dk::GameObject* hoop = scene.Object("Hoop", {5, 3, 0});
    auto* ring = hoop->AddComponent<dk::RingCollider>();
    ring->radius = 0.6f;
    ring->tubeRadius = 0.1f;
    scene.Steps(1);
    ring->SetEnabled(false);

    dk::GameObject* ball = scene.Ball("Ball_1", {0, 2, 0}, 0.5f);
    scene.Steps(60);
    dk::RaycastHit hit;
    ASSERT_TRUE(ball->GetComponent<dk::SphereCollider>()->Raycast({{0, 0.5f, -5}, {0, 0, 1}}, 16.5f, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 2e-3f);
    EXPECT_NEAR(PositionOf(ball).y, 0.5f, 0.02f) << "resting on the floor";
    EXPECT_EQ(scene.EventsOf("Ball_1").size(), 1u) << "one contact with the floor";

    ring->SetEnabled(true); // and the ring, back, gets a record of its own again
    scene.Steps(1);
    EXPECT_TRUE(ring->Raycast({{5.6f, 5, 0}, {0, -1, 0}}, 16.5f, hit));
    EXPECT_FALSE(ring->Raycast({{5, 5, 0}, {0, -1, 0}}, 16.5f, hit)) << "through the middle";
}

} // namespace
