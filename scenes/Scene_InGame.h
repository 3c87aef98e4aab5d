#pragma once

namespace dk {
class Engine;
}

namespace scenes {

inline constexpr int kSceneInGameIndex = 4; // build index of the single-player scene

// The single-player scene: camera, court, rack, the moving hoop and the score and time texts.
void BuildSceneInGame(dk::Engine& engine);
void RegisterSceneInGame(dk::Engine& engine);

} // namespace scenes
