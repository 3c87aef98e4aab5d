#pragma once

namespace dk {
class Engine;
}

namespace scenes {

// The six stage set-ups, one per stage kind 1..6: their object names and their template paths.
inline constexpr const char* kStageSetUpNames[6] = {"stage_one",  "stage_two",  "stage_three",
                                                    "stage_four", "stage_five", "stage_six"};
inline constexpr const char* kStageSetUps[6] = {"Prefabs/stage_one",   "Prefabs/stage_two",
                                                "Prefabs/stage_three", "Prefabs/stage_four",
                                                "Prefabs/stage_five",  "Prefabs/stage_six"};

// The UI of the single-player scene on its canvas "Canvas", and the match controller "InGameButton":
// the scoreboard with the score and time texts and the centre pictures, the pause button, the pause
// layer with its menu and the exit and retry confirmations, the time-out layer, the success and fail
// results with every display, the continue offer, the diamond-shortage layer with the pack list.
// Registers the stage set-up templates the controller creates. Call it while the scene is built,
// after the score and time texts exist.
void BuildInGameUi(dk::Engine& engine);

// The stage set-ups as templates: the stage's scenery and its music behaviour "IngameBgm".
void RegisterStageSetUps(dk::Engine& engine);

} // namespace scenes
