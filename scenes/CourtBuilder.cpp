#include "scenes/CourtBuilder.h"

#include "play/BallScript.h"
#include "play/GoalCheckTop.h"
#include "play/GoalInCheck.h"
#include "play/GoalMotion.h"
#include "play/MainTexture.h"
#include "play/NetTexture.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RingCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <limits>
#include <memory>

namespace court {

namespace {

constexpr std::array<CourtLook, 7> kCourtLooks{{
    {{0.55f, 0.38f, 0.22f, 1.0f}, {0.25f, 0.27f, 0.33f, 1.0f}, {0.10f, 0.10f, 0.15f, 1.0f}}, // none chosen
    {{0.72f, 0.50f, 0.30f, 1.0f}, {0.30f, 0.42f, 0.62f, 1.0f}, {0.45f, 0.62f, 0.85f, 1.0f}}, // stage 1: wood
    {{0.35f, 0.55f, 0.35f, 1.0f}, {0.55f, 0.55f, 0.52f, 1.0f}, {0.60f, 0.75f, 0.90f, 1.0f}}, // stage 2: park
    {{0.45f, 0.45f, 0.50f, 1.0f}, {0.40f, 0.22f, 0.18f, 1.0f}, {0.20f, 0.18f, 0.28f, 1.0f}}, // stage 3: street
    {{0.80f, 0.72f, 0.50f, 1.0f}, {0.35f, 0.60f, 0.70f, 1.0f}, {0.55f, 0.85f, 0.95f, 1.0f}}, // stage 4: beach
    {{0.25f, 0.30f, 0.55f, 1.0f}, {0.12f, 0.12f, 0.25f, 1.0f}, {0.04f, 0.04f, 0.12f, 1.0f}}, // stage 5: night
    {{0.60f, 0.15f, 0.15f, 1.0f}, {0.20f, 0.20f, 0.20f, 1.0f}, {0.30f, 0.10f, 0.10f, 1.0f}}, // stage 6: arena
}};

constexpr float kCourtHalfWidth = 5.5f; // side walls, world x
constexpr float kCourtNearZ = -12.0f;
constexpr float kCourtFarZ = 6.0f;
constexpr float kBackWallZ = 4.0f;
constexpr float kFloorThickness = 1.0f;

// Slope of the floor: rising from the rack (z = -10) to the hoop (z = 0).
float FloorSlope() { return (kHoopFloorY - kRackFloorY) / 10.0f; }
float FloorTopAt(float z) { return kRackFloorY + (z + 10.0f) * FloorSlope(); }

dk::MeshRenderer* AddMesh(dk::GameObject* object, dk::MeshRenderer::Shape shape, const glm::vec3& size,
                          const glm::vec4& color) {
    auto* mesh = object->AddComponent<dk::MeshRenderer>();
    mesh->shape = shape;
    mesh->size = size;
    mesh->color = color;
    return mesh;
}

// A solid box with a mesh of the same size.
dk::GameObject* AddBlock(dk::Engine& engine, const std::string& name, dk::GameObject* parent, const glm::vec3& position,
                         const glm::vec3& size, const glm::vec4& color, const std::string& tag = "Untagged") {
    dk::GameObject* object = engine.CreateObject(name, parent);
    object->tag = tag;
    object->transform().localPosition = position;
    auto* box = object->AddComponent<dk::BoxCollider>();
    box->size = size;
    AddMesh(object, dk::MeshRenderer::Shape::Box, size, color);
    return object;
}

dk::BoxCollider* AddTrigger(dk::GameObject* object, const glm::vec3& size) {
    auto* box = object->AddComponent<dk::BoxCollider>();
    box->size = size;
    box->isTrigger = true;
    return box;
}

} // namespace

const CourtLook& CourtLookFor(int stageKind) {
    if (stageKind < 0 || stageKind >= static_cast<int>(kCourtLooks.size()))
        return kCourtLooks[0];
    return kCourtLooks[static_cast<size_t>(stageKind)];
}

glm::vec3 RackPosition(int number) {
    const float x = (static_cast<float>(number) - 4.0f) * kRackSpacing; // ball 4 in the middle
    return {x, FloorTopAt(kRackZ) + kBallRadius, kRackZ};
}

dk::GameObject* BuildCamera(dk::Engine& engine, int stageKind) {
    dk::GameObject* object = engine.CreateObject("Main Camera");
    object->tag = "MainCamera";
    object->transform().localPosition = kCameraPosition;
    object->transform().SetEulerAngles({kCameraPitch, 0.0f, 0.0f});
    auto* camera = object->AddComponent<dk::Camera>();
    camera->fieldOfView = kCameraFieldOfView;
    camera->clearColor = CourtLookFor(stageKind).clear;
    return object;
}

dk::GameObject* BuildCourt(dk::Engine& engine, int stageKind) {
    const CourtLook& look = CourtLookFor(stageKind);
    dk::GameObject* court = engine.CreateObject("Court");

    // The floor: one tilted slab whose top passes through the rack floor and the hoop floor.
    const float length = kCourtFarZ - kCourtNearZ;
    const float midZ = 0.5f * (kCourtNearZ + kCourtFarZ);
    const float angle = std::atan(FloorSlope());
    const glm::vec3 up{0.0f, std::cos(angle), -std::sin(angle)}; // the slab's top normal, tilted towards the rack
    const glm::vec3 topMid{0.0f, FloorTopAt(midZ), midZ};
    dk::GameObject* floor = AddBlock(engine, "Floor", court, topMid - up * (0.5f * kFloorThickness),
                                     {2.0f * kCourtHalfWidth, kFloorThickness, length / std::cos(angle)}, look.floor,
                                     "Land");
    floor->transform().SetEulerAngles({-glm::degrees(angle), 0.0f, 0.0f});
    floor->GetComponent<dk::BoxCollider>()->material = {kFloorBounce, 0.6f};
    if (stageKind >= 1 && stageKind <= 6) {
        SetMainTexture(*floor, "170923/court" + std::to_string(stageKind));
        floor->GetComponent<dk::MeshRenderer>()->color = glm::vec4(1.0f);
    }

    // Tall phones see more of the floor in front of the rack than the court is long: a strip without a
    // collider carries the floor on to below the camera, so no sky shows under the court.
    const float apronLength = kCourtNearZ - kCameraPosition.z;
    const float apronZ = kCourtNearZ - 0.5f * apronLength;
    dk::GameObject* apron = engine.CreateObject("FloorApron", court);
    apron->transform().localPosition = glm::vec3{0.0f, FloorTopAt(apronZ), apronZ} - up * (0.5f * kFloorThickness);
    apron->transform().SetEulerAngles({-glm::degrees(angle), 0.0f, 0.0f});
    AddMesh(apron, dk::MeshRenderer::Shape::Box,
            {2.0f * kCourtHalfWidth + 2.0f, kFloorThickness, apronLength / std::cos(angle)}, look.floor);

    // The rack's stop: a low lip in front of the rest line that the returning balls roll against.
    const float stopDepth = 0.6f;
    const float stopZ = kRackZ - kBallRadius - 0.5f * stopDepth;
    dk::GameObject* stop = AddBlock(engine, "RackStop", court, {0.0f, FloorTopAt(stopZ) + 0.2f, stopZ},
                                    {2.0f * kCourtHalfWidth, 1.0f, stopDepth}, glm::vec4(1.0f), "Land");
    SetMainTexture(*stop, "170923/rack");

    // Walls keep the balls on the court; they are no "Land", so a ball bouncing off one is still in flight.
    const float wallHeight = 14.0f;
    for (float side : {-1.0f, 1.0f})
        AddBlock(engine, side < 0.0f ? "WallLeft" : "WallRight", court,
                 {side * (kCourtHalfWidth + 0.5f), kRackFloorY + 0.5f * wallHeight, midZ}, {1.0f, wallHeight, length},
                 look.walls);
    AddBlock(engine, "WallBack", court, {0.0f, kRackFloorY + 0.5f * wallHeight, kBackWallZ + 0.5f},
             {2.0f * kCourtHalfWidth + 2.0f, wallHeight, 1.0f}, look.walls);
    return court;
}

namespace {
BallScript::CourtBounds CourtBoundsFor(float dragZ, float shiftZ) {
    constexpr float kOutsideWalls = 7.0f; // world x: beyond the side walls' outer faces
    constexpr float kBelowFloor = -6.0f;  // world y: well below the floor slab at its lowest
    constexpr float kMargin = 2.0f;       // world z beyond the floor's ends
    BallScript::CourtBounds bounds;
    bounds.heldMinY = FloorTopAt(dragZ - shiftZ) + kBallRadius;
    bounds.heldMaxAbsX = kCourtHalfWidth - kBallRadius;
    bounds.inMin = {-kOutsideWalls, kBelowFloor, kCourtNearZ - kMargin + shiftZ};
    bounds.inMax = {kOutsideWalls, std::numeric_limits<float>::max(), kCourtFarZ + kMargin + shiftZ};
    return bounds;
}
} // namespace

std::array<dk::GameObject*, kBallCount> BuildRack(dk::Engine& engine, float dragZ, float shiftZ) {
    const BallScript::CourtBounds bounds = CourtBoundsFor(dragZ, shiftZ);
    std::array<dk::GameObject*, kBallCount> balls{};
    for (int number = 1; number <= kBallCount; ++number) {
        dk::GameObject* ball = engine.CreateObject("Ball_" + std::to_string(number));
        ball->tag = "Ball";
        ball->layer = kBallLayer;
        ball->transform().localPosition = RackPosition(number);
        auto* body = ball->AddComponent<dk::Rigidbody>();
        body->mass = kBallMass;
        body->linearDamping = 0.05f;
        body->angularDamping = 0.3f;
        auto* sphere = ball->AddComponent<dk::SphereCollider>();
        sphere->radius = kBallRadius;
        sphere->material = {kBallBounce, 0.5f};
        AddMesh(ball, dk::MeshRenderer::Shape::Sphere, glm::vec3(2.0f * kBallRadius), {0.93f, 0.45f, 0.12f, 1.0f});
        ball->AddComponent<dk::AudioSource>();
        ball->AddComponent<BallScript>()->courtBounds = bounds;
        balls[static_cast<size_t>(number - 1)] = ball;
    }
    return balls;
}

Hoop BuildHoop(dk::Engine& engine) {
    Hoop hoop;
    hoop.center = engine.CreateObject("RimCenter");

    hoop.rim = engine.CreateObject("Rim");
    hoop.rim->tag = "Rim";
    auto* ring = hoop.rim->AddComponent<dk::RingCollider>();
    ring->radius = kRimRadius;
    ring->tubeRadius = kRimTube;
    ring->material = {kRimBounce, 0.4f};
    auto* ringMesh = AddMesh(hoop.rim, dk::MeshRenderer::Shape::Torus, glm::vec3(2.0f * kRimRadius),
                             {0.95f, 0.35f, 0.10f, 1.0f});
    ringMesh->tubeRadius = kRimTube;
    hoop.rim->AddComponent<dk::AudioSource>()->SetClip(kRimClip);

    hoop.backBoard = AddBlock(engine, "BackBoard", hoop.rim, kBackBoardOffset, kBackBoardSize,
                              glm::vec4(1.0f), "BackBoard");
    hoop.backBoard->GetComponent<dk::BoxCollider>()->material = {kBackBoardBounce, 0.5f};
    SetMainTexture(*hoop.backBoard, "170923/backboard");

    hoop.net = engine.CreateObject("Net", hoop.rim);
    hoop.net->transform().localPosition = {0.0f, -kNetDrop, 0.0f};
    AddMesh(hoop.net, dk::MeshRenderer::Shape::Net, {2.0f * kRimRadius, 2.0f * kNetDrop, 2.0f * kRimRadius},
            {0.95f, 0.95f, 0.95f, 1.0f});
    BuildNetAnimator(*hoop.net);
    hoop.net->AddComponent<NetTexture>();

    // Upper trigger at the rim's height, inside the ring; the lower one below it, inside the net.
    dk::GameObject* top = engine.CreateObject("GoalCheckTop", hoop.rim);
    top->transform().localPosition = {0.0f, kUpperTriggerY, 0.0f};
    AddTrigger(top, {1.0f, 0.1f, 1.0f});
    hoop.top = top->AddComponent<GoalCheckTop>();
    hoop.top->Net = hoop.net;

    dk::GameObject* lower = engine.CreateObject("GoalInCheck", top);
    lower->transform().localPosition = {0.0f, kLowerTriggerY, 0.0f};
    AddTrigger(lower, {0.6f, 0.1f, 0.6f});
    lower->AddComponent<dk::AudioSource>();
    hoop.goal = lower->AddComponent<GoalInCheck>();
    hoop.goal->Net = hoop.net;
    hoop.goal->_2pointSound = engine.resources().LoadClip(kTwoPointClip);
    hoop.goal->_3pointSound = engine.resources().LoadClip(kThreePointClip);
    return hoop;
}

void BuildNetAnimator(dk::GameObject& net) {
    auto* animator = net.AddComponent<dk::Animator>();
    animator->AddInteger("MotionKind", 0);
    animator->AddBool("IsDouble", false);
    animator->AddState("Idle", 1.0f, true);
    animator->SetDefaultState("Idle");

    auto goalMotion = std::make_shared<GoalMotion>();
    // Three swings that differ in sway; the quicker repeat (IsDouble) sways twice as often and less far.
    struct Swing {
        float stretch;  // how far the net stretches down, fraction of its length
        float swayDeg;  // tilt about x, degrees
        float twistDeg; // turn about y, degrees
    };
    constexpr std::array<Swing, 3> kSwings{{{0.35f, 12.0f, 0.0f}, {0.25f, 6.0f, 20.0f}, {0.45f, 18.0f, -10.0f}}};
    for (int k = 1; k <= 3; ++k) {
        const Swing swing = kSwings[static_cast<size_t>(k - 1)];
        dk::AnimState& state = animator->AddState("Motion" + std::to_string(k), 0.6f);
        state.behaviours.push_back(goalMotion);
        state.pose = [animator, swing](float t) {
            const bool quick = animator->GetBool("IsDouble");
            const float cycles = quick ? 4.0f : 2.0f;
            const float reach = quick ? 0.7f : 1.0f;
            const float fade = 1.0f - t;
            const float wave = std::sin(glm::two_pi<float>() * cycles * t) * fade * reach;
            dk::AnimPose pose;
            pose.scale = {1.0f, 1.0f + swing.stretch * std::sin(glm::pi<float>() * t) * reach, 1.0f};
            pose.offset = {0.0f, -kNetDrop * (pose.scale.y - 1.0f), 0.0f};
            pose.eulerDegrees = {swing.swayDeg * wave, swing.twistDeg * wave, 0.0f};
            return pose;
        };
        animator->AddTransition({"Idle", state.name, {{"MotionKind", dk::AnimCondition::Mode::Equals, k}}, false, 1.0f});
        animator->AddTransition({state.name, "Idle", {}, true, 1.0f});
    }
}

} // namespace court
