#pragma once

namespace dk {
class Engine;
class GameObject;
} // namespace dk
class StageSelectManager;

namespace scenes {

inline constexpr int kSceneMainMenuIndex = 3; // build index of the main menu

// What the main menu's builders share: the controller that every button calls, the canvas, and the
// layers the parts go into (later layers draw on top).
struct MainMenuParts {
    dk::Engine& engine;
    StageSelectManager* menu = nullptr;
    dk::GameObject* canvas = nullptr; // "Canvas", the root canvas
    dk::GameObject* screen = nullptr; // the menu's own screen: top bar, tab bar, the tabs
    dk::GameObject* tabBar = nullptr; // the tab buttons; "MultiWindowSwapBt" goes beside the stage tab's
    dk::GameObject* sideMenus = nullptr;
    dk::GameObject* popups = nullptr;
};

// The main menu: top bar with the counters, shop and gift, the stage tab with six stage buttons and
// their popup, the shop, the daily, gift, reward-code, review and quit popups, the two side menus and
// the menu music. The versus tab and its waiting panel are added by the versus builder.
void BuildSceneMainMenu(dk::Engine& engine);
void RegisterSceneMainMenu(dk::Engine& engine);

// The parts, each in its own file (scenes/MainMenu_*.cpp).
void BuildMainMenuStageTab(MainMenuParts& parts);
void BuildMainMenuShop(MainMenuParts& parts);
void BuildMainMenuGifts(MainMenuParts& parts);
void BuildMainMenuShell(MainMenuParts& parts);

} // namespace scenes
