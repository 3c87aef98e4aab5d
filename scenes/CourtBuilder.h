#pragma once

#include <array>
#include <glm/glm.hpp>
#include <string>

namespace dk {
class Engine;
class GameObject;
} // namespace dk
class GoalCheckTop;
class GoalInCheck;

// The 3D court of the shooting scenes: camera, floor and walls, the rack of balls and the hoop.
//
// The hoop's centre marker sits at the world origin (two rim patterns turn on the world axes); the
// rack lies 10 units in front of it at the height of the court's near end, and the camera stands
// behind the rack so that the drag plane (14 units in front of the camera) passes through the rack.
// A throw leaves the finger at 63 degrees with 18 to 27 units per second under a gravity of 60; the
// hoop is placed so that a quick flick (27 units per second) released a little below the middle of
// the screen drops through the ring. The floor slopes down towards the rack, so that balls roll back
// to the player.
namespace court {

inline constexpr float kBallRadius = 0.4f;     // world units
inline constexpr float kBallMass = 1.0f;
inline constexpr float kBallBounce = 0.55f;
inline constexpr float kRimRadius = 0.8f;      // centre of the ring to the middle of its tube
inline constexpr float kRimTube = 0.06f;       // tube radius
inline constexpr float kRimBounce = 0.45f;
inline constexpr float kFloorBounce = 0.1f;   // a dead floor: a ball through the hoop cannot bounce back into it
inline constexpr int kBallLayer = 10;          // balls pass through each other
inline constexpr int kBallCount = 7;
inline constexpr float kRackZ = -10.2f;        // rest line of the rack, in front of the stop
inline constexpr float kRackSpacing = 1.0f;    // world units between neighbouring balls
inline constexpr float kRackFloorY = -3.6f;    // floor height at z = -10
inline constexpr float kHoopFloorY = -3.0f;    // floor height at z = 0, under the hoop
inline constexpr glm::vec3 kCameraPosition{0.0f, 5.08f, -23.99f};
inline constexpr float kCameraPitch = 2.0f;   // degrees, looking down
inline constexpr float kCameraFieldOfView = 70.0f; // degrees, vertical
inline constexpr glm::vec3 kBackBoardOffset{0.0f, 0.9f, 1.11f}; // from the rim
inline constexpr glm::vec3 kBackBoardSize{3.0f, 2.0f, 0.1f};
inline constexpr float kBackBoardBounce = 0.5f;
inline constexpr float kUpperTriggerY = 0.05f; // from the rim
inline constexpr float kLowerTriggerY = -0.7f; // from the upper trigger, inside the net
inline constexpr float kNetDrop = 0.45f;       // net's centre below the rim

// Resource paths of the clips the scene gives its sources.
inline constexpr const char* kRimClip = "Audio/2";
inline constexpr const char* kTwoPointClip = "Audio/3";
inline constexpr const char* kThreePointClip = "Audio/4";

// Colours of the court for each stage kind (0 = none chosen).
struct CourtLook {
    glm::vec4 floor;
    glm::vec4 walls;
    glm::vec4 clear;
};
const CourtLook& CourtLookFor(int stageKind);

// World position of rack ball number 1..7 (left to right) at rest.
glm::vec3 RackPosition(int number);

// The camera tagged "MainCamera".
dk::GameObject* BuildCamera(dk::Engine& engine, int stageKind);
// Floor (tagged "Land"), the rack's stop, side walls and back wall.
dk::GameObject* BuildCourt(dk::Engine& engine, int stageKind);
// The seven balls "Ball_1" .. "Ball_7", tagged "Ball" on layer 10, each with a BallScript.
std::array<dk::GameObject*, kBallCount> BuildRack(dk::Engine& engine);

struct Hoop {
    dk::GameObject* center = nullptr;    // the fixed centre marker at the world origin
    dk::GameObject* rim = nullptr;       // "Rim": the moving ring; everything below hangs on it
    dk::GameObject* backBoard = nullptr; // "BackBoard"
    dk::GameObject* net = nullptr;       // "Net", with the animation controller
    GoalCheckTop* top = nullptr;         // the upper trigger
    GoalInCheck* goal = nullptr;         // the lower trigger and score keeper
};
// The hoop without a mover; the scene puts its rim mover on hoop.rim.
Hoop BuildHoop(dk::Engine& engine);
// The net's animation controller: "MotionKind" and "IsDouble", rest and three swing states.
void BuildNetAnimator(dk::GameObject& net);

} // namespace court
