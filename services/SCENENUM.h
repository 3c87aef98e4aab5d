#pragma once

// Build indices of the game's scenes. The values are stored and passed between
// scenes (LoadScene takes them), so they never change.
enum SCENENUM {
    Scene_Intro = 0,
    Scene_Agree = 1,
    Scene_MoreGames = 2,
    Scene_MainMenu = 3,
    Scene_InGame = 4,
    Scene_Multi = 5,
    Scene_Gdpr = 6,
};
