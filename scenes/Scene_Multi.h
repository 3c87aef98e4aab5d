#pragma once

namespace dk {
class Engine;
}

namespace scenes {

inline constexpr int kSceneMultiIndex = 5; // build index of the versus scene

// The versus scene: the player's court with the moving hoop and the rack, the opponent's court and
// hoop beside it (shown during the opening), the opening's camera swing and pad, the scoreboard with
// both players, the opponent's score, the clock, the time-out picture and the result panel.
void BuildSceneMulti(dk::Engine& engine);
void RegisterSceneMulti(dk::Engine& engine);

} // namespace scenes
