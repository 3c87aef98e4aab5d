// The camera: screen points (pixels, origin bottom-left) to rays and world points and back, and the
// view/projection matrices the renderer uses agreeing with that mapping.

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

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


// On every screen shape the camera works in the screen's frame: a world point keeps its place in the
// frame (as a fraction of the frame) that it has on a 9:16 phone when the screen is wider (the frame
// is pillarboxed) and keeps its horizontal place when the screen is taller (more is seen above and
// below, nothing is lost at the sides); rays, world points and the renderer's matrices agree.
struct ShapeCase {
    int width, height;
    bool tall; // narrower than 9:16
};

class CameraShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(CameraShapes, TheViewFollowsTheFrame) {
    const ShapeCase& shape = GetParam();
    dk::Engine engine;
    dk::GameObject* object = engine.CreateObject("Main Camera");
    object->transform().localPosition = {0, 5, -24};
    object->transform().SetEulerAngles({2, 0, 0});
    auto* camera = object->AddComponent<dk::Camera>();
    camera->fieldOfView = 70.0f;

    const glm::vec3 worlds[] = {{0, 3, 0}, {-5, 0.5f, -10}, {5, 0.5f, -10}, {2, 8, 4}};
    glm::vec2 phone[std::size(worlds)]; // fractions of the frame on a 720 x 1280 screen
    for (size_t i = 0; i < std::size(worlds); ++i) {
        const glm::vec3 p = camera->WorldToScreenPoint(worlds[i]);
        phone[i] = {p.x / 720.0f, p.y / 1280.0f};
    }

    engine.screen().width = shape.width;
    engine.screen().height = shape.height;
    const dk::PixelRect frame = engine.screen().Frame();
    EXPECT_NEAR(frame.width / frame.height, std::min(9.0f / 16.0f, 1.0f * shape.width / shape.height), 1e-5f);
    const glm::mat4 clipFromWorld = camera->ProjectionMatrix() * camera->ViewMatrix();
    for (size_t i = 0; i < std::size(worlds); ++i) {
        SCOPED_TRACE(testing::Message() << "point " << i);
        const glm::vec3 p = camera->WorldToScreenPoint(worlds[i]);
        const glm::vec2 inFrame{(p.x - frame.x) / frame.width, (p.y - frame.y) / frame.height};
        EXPECT_NEAR(inFrame.x, phone[i].x, 1e-4f);
        if (!shape.tall)
            EXPECT_NEAR(inFrame.y, phone[i].y, 1e-4f);
        else // squeezed towards the middle, never pushed out
            EXPECT_LE(std::abs(inFrame.y - 0.5f), std::abs(phone[i].y - 0.5f) + 1e-4f);
        // Back through the ray and the world point of the same pixel.
        const glm::vec3 back = camera->ScreenToWorldPoint(p);
        ExpectVec(back, worlds[i], 2e-3f);
        // The renderer draws the whole screen with the matrices: the point lands on the same pixel.
        const glm::vec4 clip = clipFromWorld * glm::vec4(worlds[i], 1.0f);
        EXPECT_NEAR((clip.x / clip.w + 1) * 0.5f * shape.width, p.x, 2e-2f);
        EXPECT_NEAR((clip.y / clip.w + 1) * 0.5f * shape.height, p.y, 2e-2f);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, CameraShapes,
                         ::testing::Values(ShapeCase{450, 800, false}, ShapeCase{1080, 1920, false},
                                           ShapeCase{480, 1040, true}, ShapeCase{1440, 3200, true},
                                           ShapeCase{768, 1024, false}, ShapeCase{1280, 720, false},
                                           ShapeCase{1080, 1080, false}, ShapeCase{800, 600, false}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

} // namespace
