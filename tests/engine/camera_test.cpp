// The camera: screen points (pixels, origin bottom-left) to rays and world points and back, and the
// view/projection matrices the renderer uses agreeing with that mapping.

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

namespace {

void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, float eps) {
    EXPECT_NEAR(actual.x, expected.x, eps) << "x";
    EXPECT_NEAR(actual.y, expected.y, eps) << "y";
    EXPECT_NEAR(actual.z, expected.z, eps) << "z";
}

class CameraTest : public ::testing::Test {
protected:
    CameraTest() {
        dk::GameObject* object = engine.CreateObject("Main Camera");
        object->tag = "MainCamera";
        object->transform().localPosition = {0, 1, -10};
        camera = object->AddComponent<dk::Camera>();
    }
    dk::Engine engine; // 720 x 1280 screen
    dk::Camera* camera;
};

TEST_F(CameraTest, CentreRayLooksAlongForwardFromTheNearPlane) {
    const dk::Ray ray = camera->ScreenPointToRay({360, 640});
    ExpectVec(ray.direction, {0, 0, 1}, 1e-5f);
    ExpectVec(ray.origin, {0, 1, -10 + camera->nearClip}, 1e-5f);
}

TEST_F(CameraTest, ScreenOriginIsBottomLeftAndRightIsPlusX) {
    const glm::vec3 bottomLeft = camera->ScreenToWorldPoint({0, 0, 10});
    const glm::vec3 topRight = camera->ScreenToWorldPoint({720, 1280, 10});
    EXPECT_LT(bottomLeft.x, 0.0f);
    EXPECT_LT(bottomLeft.y, 1.0f);
    EXPECT_GT(topRight.x, 0.0f);
    EXPECT_GT(topRight.y, 1.0f);
    // The vertical field of view spans the screen height at that depth.
    EXPECT_NEAR(topRight.y - bottomLeft.y, 2 * 10 * std::tan(glm::radians(camera->fieldOfView / 2)), 1e-4f);
    EXPECT_NEAR((topRight.x - bottomLeft.x) / (topRight.y - bottomLeft.y), 720.0f / 1280.0f, 1e-5f);
}

TEST_F(CameraTest, ScreenAndWorldPointsRoundTrip) {
    const glm::vec3 placements[] = {{0, 0, 0}, {20, 30, 0}, {-15, 200, 10}};
    const glm::vec3 points[] = {{360, 640, 14}, {0, 0, 14}, {700, 50, 3}, {123.5f, 1100, 40}};
    for (const glm::vec3& euler : placements) {
        camera->transform().SetEulerAngles(euler);
        for (const glm::vec3& p : points) {
            SCOPED_TRACE(testing::Message() << "euler " << euler.x << "," << euler.y << " pixel " << p.x << ","
                                            << p.y << " depth " << p.z);
            const glm::vec3 world = camera->ScreenToWorldPoint(p);
            ExpectVec(camera->WorldToScreenPoint(world), p, 2e-3f);
            // The ray through the pixel passes through that point.
            const dk::Ray ray = camera->ScreenPointToRay({p.x, p.y});
            const glm::vec3 toPoint = world - ray.origin;
            EXPECT_NEAR(glm::length(glm::cross(toPoint, ray.direction)), 0.0f, 1e-3f);
            EXPECT_GT(glm::dot(toPoint, ray.direction), 0.0f);
        }
    }
}

TEST_F(CameraTest, ViewProjectionAgreesWithWorldToScreenPoint) {
    camera->transform().SetEulerAngles({10, 35, 5});
    const glm::mat4 clipFromWorld = camera->ProjectionMatrix() * camera->ViewMatrix();
    const glm::vec3 worlds[] = {{0, 1, 0}, {3, -2, 5}, {-4, 6, 12}};
    for (const glm::vec3& world : worlds) {
        const glm::vec3 screen = camera->WorldToScreenPoint(world);
        ASSERT_GT(screen.z, camera->nearClip);
        const glm::vec4 clip = clipFromWorld * glm::vec4(world, 1.0f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        EXPECT_NEAR((ndc.x + 1) * 0.5f * 720, screen.x, 1e-2f);
        EXPECT_NEAR((ndc.y + 1) * 0.5f * 1280, screen.y, 1e-2f);
        EXPECT_NEAR(clip.w, screen.z, 1e-4f); // GL eye depth is the distance along forward
    }
}

TEST_F(CameraTest, MainPrefersTheTaggedCamera) {
    dk::GameObject* other = engine.CreateObject("Other Camera");
    dk::Camera* untagged = other->AddComponent<dk::Camera>();
    EXPECT_EQ(dk::Camera::Main(engine), camera);
    camera->gameObject().SetActive(false);
    EXPECT_EQ(dk::Camera::Main(engine), untagged);
    other->SetActive(false);
    EXPECT_EQ(dk::Camera::Main(engine), nullptr);
}

} // namespace
