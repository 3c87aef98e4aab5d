#pragma once

namespace dk {
class Engine;
class GameObject;
} // namespace dk

// The opening of a single-player level, as scene data: the blocking pad "StartBlockPad" standing in
// front of the hoop (the stage music comes with the stage set-up). Call it while the scene is built.
void AddStageOpening(dk::Engine& engine);

// The pad alone, hinged at its lower edge in front of the hoop and standing upright; its hinge
// starts at kPadStartAngleX about x and the swing lays it flat towards the player. Its board is solid
// and blocks balls until the pad is gone. Returns its object.
dk::GameObject* AddStartBlockPad(dk::Engine& engine);

inline constexpr float kPadStartAngleX = 280.0f; // degrees: 91 degrees, about 1 s, before the stop window
