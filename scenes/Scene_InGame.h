#pragma once

namespace dk {
class Engine;
}

namespace scenes {

inline constexpr int kSceneInGameIndex = 4; // build index of the single-player scene

// The single-player scene: its court, the stage opening and the match screens.
void BuildSceneInGame(dk::Engine& engine);
// The court alone: camera, floor, rack, the moving hoop with its goal, and the score and time texts.
void BuildInGameCourt(dk::Engine& engine);
void RegisterSceneInGame(dk::Engine& engine);

} // namespace scenes
