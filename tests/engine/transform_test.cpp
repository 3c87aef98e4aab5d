// Transforms: parent chains, Euler angles (read in [0, 360), applied z, x, y), rotating and moving
// in self or world space.

#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

namespace {

constexpr float kEps = 1e-4f;

void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, float eps = kEps) {
    EXPECT_NEAR(actual.x, expected.x, eps) << "x";
    EXPECT_NEAR(actual.y, expected.y, eps) << "y";
    EXPECT_NEAR(actual.z, expected.z, eps) << "z";
}

// Same rotation: q and -q are equal rotations.
void ExpectSameRotation(const glm::quat& a, const glm::quat& b) {
    EXPECT_NEAR(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f, 1e-5f);
}

class TransformTest : public ::testing::Test {
protected:
    dk::Engine engine;
    dk::GameObject* Object(const char* name, dk::GameObject* parent = nullptr) {
        return engine.CreateObject(name, parent);
    }
};

TEST_F(TransformTest, ParentChainPlacesChildrenAndFollowsTheParent) {
    dk::GameObject* parent = Object("parent");
    parent->transform().localPosition = {1, 2, 3};
    parent->transform().SetLocalEulerAngles({0, 90, 0}); // local +x points along world -z
    parent->transform().localScale = glm::vec3(2.0f);
    dk::GameObject* child = Object("child", parent);
    child->transform().localPosition = {1, 0, 0};
    dk::GameObject* grandchild = Object("grandchild", child);
    grandchild->transform().localPosition = {0, 1, 0};

    ExpectVec(child->transform().Position(), {1, 2, 1});
    ExpectVec(grandchild->transform().Position(), {1, 4, 1});
    ExpectVec(grandchild->transform().LossyScale(), {2, 2, 2});

    parent->transform().localPosition += glm::vec3(0, 10, 0);
    ExpectVec(grandchild->transform().Position(), {1, 14, 1});

    // Setting a world position under the chain writes the matching local one.
    grandchild->transform().SetPosition({5, 5, 5});
    ExpectVec(grandchild->transform().Position(), {5, 5, 5});
    ExpectVec(child->transform().InverseTransformPoint({5, 5, 5}), grandchild->transform().localPosition);

    // World rotation composes down the chain and can be set back through it.
    child->transform().SetLocalEulerAngles({30, 0, 0});
    const glm::quat world = grandchild->transform().Rotation();
    ExpectSameRotation(world, dk::Transform::FromEuler({0, 90, 0}) * dk::Transform::FromEuler({30, 0, 0}));
    grandchild->transform().SetRotation(dk::Transform::FromEuler({0, 0, 45}));
    ExpectSameRotation(grandchild->transform().Rotation(), dk::Transform::FromEuler({0, 0, 45}));
}

TEST_F(TransformTest, ReparentingKeepsWorldPlacementWhenAsked) {
    dk::GameObject* a = Object("a");
    a->transform().localPosition = {3, 0, 0};
    a->transform().SetLocalEulerAngles({0, 0, 90});
    dk::GameObject* b = Object("b");
    b->transform().localPosition = {0, 5, 0};
    b->transform().SetLocalEulerAngles({10, 20, 30});
    const glm::vec3 position = b->transform().Position();
    const glm::quat rotation = b->transform().Rotation();

    b->SetParent(a, true);
    ExpectVec(b->transform().Position(), position);
    ExpectSameRotation(b->transform().Rotation(), rotation);

    b->SetParent(nullptr, false); // keeps the local values, so the world placement changes
    ExpectVec(b->transform().Position(), b->transform().localPosition);
}

struct EulerCase {
    glm::vec3 given;
    glm::vec3 readBack; // each in [0, 360)
};

TEST(TransformEuler, RoundTripReadsBackInZeroTo360) {
    const EulerCase cases[] = {
        {{10, 20, 30}, {10, 20, 30}},      {{-10, 370, -30}, {350, 10, 330}}, {{0, 180, 0}, {0, 180, 0}},
        {{45, 0, 0}, {45, 0, 0}},          {{0, 0, 359.5f}, {0, 0, 359.5f}},  {{300, 200, 100}, {300, 200, 100}},
        {{-45, -90, -135}, {315, 270, 225}},
    };
    for (const EulerCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "given " << c.given.x << "," << c.given.y << "," << c.given.z);
        const glm::vec3 back = dk::Transform::ToEuler(dk::Transform::FromEuler(c.given));
        ExpectVec(back, c.readBack, 2e-3f);
    }
}

TEST(TransformEuler, GimbalAnglesGiveTheSameRotation) {
    const glm::vec3 cases[] = {{90, 30, 0}, {90, 30, 40}, {-90, 10, 20}, {270, 0, 15}};
    for (const glm::vec3& given : cases) {
        const glm::quat q = dk::Transform::FromEuler(given);
        const glm::vec3 back = dk::Transform::ToEuler(q);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        ExpectSameRotation(dk::Transform::FromEuler(back), q);
    }
}

struct AxisCase {
    glm::vec3 euler;
    glm::vec3 localAxis;
    glm::vec3 worldAxis;
};

TEST(TransformEuler, AppliedInTheOrderZThenXThenY) {
    const AxisCase cases[] = {
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},   // yaw turns forward to the right
        {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},  // positive pitch looks down
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},   // roll turns right to up
        {{90, 90, 0}, {0, 0, 1}, {0, -1, 0}}, // x before y: forward is down, yaw cannot move it
        {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},  // z before y: right is up, yaw cannot move it
        {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},  // z then x: right -> up -> forward
    };
    for (const AxisCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "euler " << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        ExpectVec(dk::Transform::FromEuler(c.euler) * c.localAxis, c.worldAxis);
    }
}

TEST_F(TransformTest, RotateInSelfOrWorldSpace) {
    dk::GameObject* self = Object("self");
    dk::GameObject* world = Object("world");
    for (dk::GameObject* o : {self, world})
        o->transform().SetEulerAngles({0, 90, 0}); // facing +x
    self->transform().Rotate({90, 0, 0}, dk::Space::Self);   // pitch about its own right axis
    world->transform().Rotate({90, 0, 0}, dk::Space::World); // pitch about the world's x axis
    ExpectVec(self->transform().Forward(), {0, -1, 0});
    ExpectVec(world->transform().Forward(), {1, 0, 0});
    ExpectVec(world->transform().Up(), {0, 0, 1});

    // Under a rotated parent, a world-space rotation still turns about the world axis.
    dk::GameObject* parent = Object("parent");
    parent->transform().SetEulerAngles({0, 0, 90});
    dk::GameObject* child = Object("child", parent);
    child->transform().Rotate({0, 90, 0}, dk::Space::World);
    ExpectSameRotation(child->transform().Rotation(),
                       dk::Transform::FromEuler({0, 90, 0}) * dk::Transform::FromEuler({0, 0, 90}));
}

TEST_F(TransformTest, TranslateInSelfOrWorldSpace) {
    dk::GameObject* parent = Object("parent");
    parent->transform().localScale = glm::vec3(2.0f); // moves are in world units, whatever the scale
    dk::GameObject* self = Object("self", parent);
    dk::GameObject* world = Object("world", parent);
    for (dk::GameObject* o : {self, world}) {
        o->transform().SetPosition({1, 1, 1});
        o->transform().SetEulerAngles({0, 90, 0});
    }
    self->transform().Translate({0, 0, 3}, dk::Space::Self);
    world->transform().Translate({0, 0, 3}, dk::Space::World);
    ExpectVec(self->transform().Position(), {4, 1, 1});
    ExpectVec(world->transform().Position(), {1, 1, 4});
    ExpectVec(self->transform().TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectVec(self->transform().InverseTransformDirection({1, 0, 0}), {0, 0, 1});
}

} // namespace
