#include "scenes/Scene_MainMenu.h"

#include "menu/BalanceCounter.h"
#include "menu/StageSelectManager.h"
#include "menu/VersionText.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Canvas.h"
#include "scenes/MainMenuLayout.h"
#include "scenes/UiLayout.h"
#include "scenes/VersusTab.h"
#include "services/RewardADBt_Main.h"
#include "state/hDataManager.h"
#include "text/LocalisedPicture.h"
#include "text/titleNameChange.h"

namespace scenes {

using namespace menu_layout;

namespace {

constexpr const char* kMenuMusic = "Audio/menu";
constexpr const char* kEdgeElements[] = {"SideLeftBt",      "CoinBox",    "DiaBox",         "SideRightBt",
                                         "ShopBt",          "GiftBt",     "EventDoubleImg", "EventTimerBox",
                                         "RewardADBt_Main", "VersionText"};

// The controller with its audio source and clips, and the object that holds the menu music.
StageSelectManager* BuildController(dk::Engine& engine) {
    dk::GameObject* object = engine.CreateObject("StageSelectManager");
    object->AddComponent<dk::AudioSource>();
    auto* menu = object->AddComponent<StageSelectManager>();
    dk::Resources& resources = engine.resources();
    menu->buttonSound = resources.LoadClip("Audio/1");
    menu->unLockFail = resources.LoadClip("Audio/fail");
    menu->UpgradeSound = resources.LoadClip("Audio/unlock");

    dk::GameObject* bgm = engine.CreateObject("Bgm");
    auto* music = bgm->AddComponent<dk::AudioSource>();
    music->SetClip(kMenuMusic);
    music->loop = true;
    menu->_Bgm = bgm;
    return menu;
}

// Background, title, the counters, the side-menu and shop buttons, the rewarded video and the version.
void BuildScreen(MainMenuParts& parts) {
    StageSelectManager* menu = parts.menu;
    dk::GameObject* screen = parts.screen;
    dk::CreateImage(screen, "Background", "UI/0_main/bg_main", Stretched());

    dk::GameObject* title =
        &dk::CreateImage(screen, "Title", "UI/0_main/bg_title", At({0.0f, 330.0f}, {620.0f, 240.0f}))
             ->gameObject();
    // Korean and Japanese have titles of their own, drawn over the common one. Centred anchors: the
    // picture's own size replaces the size, and stretched anchors would be pinned to the lower left.
    dk::CreateImage(title, "TitleLocal", "", At({0.0f, 0.0f}, {620.0f, 240.0f}))
        ->gameObject()
        .AddComponent<titleNameChange>();

    MenuButton(screen, "SideLeftBt", "UI/0_main/bt_side_left", {-305.0f, 590.0f}, menu, "GoogleSlideAppear");
    dk::Button* coins =
        MenuButton(screen, "CoinBox", "UI/0_main/counter_coin", {-120.0f, 590.0f}, menu, "ShopOpen", "1");
    Label(&coins->gameObject(), "CoinText", "0", 30, At({10.0f, 0.0f}, {150.0f, 50.0f}))
        ->gameObject()
        .AddComponent<CoinText>();
    dk::Button* diamonds =
        MenuButton(screen, "DiaBox", "UI/0_main/counter_diamond", {140.0f, 590.0f}, menu, "ShopOpen", "0");
    Label(&diamonds->gameObject(), "DiaText", "0", 30, At({10.0f, 0.0f}, {150.0f, 50.0f}))
        ->gameObject()
        .AddComponent<DiaText>();
    MenuButton(screen, "SideRightBt", "UI/0_main/bt_side_right", {305.0f, 590.0f}, menu, "OptionSlideAppear");
    MenuButton(screen, "ShopBt", "UI/0_main/bt_shop", {-295.0f, 475.0f}, menu, "ShopOpen", "2");

    dk::Button* video =
        dk::CreateButton(screen, "RewardADBt_Main", "UI/2_result/RewardAD/ad_reward_result_en",
                         At({0.0f, -590.0f}, {320.0f, 120.0f})); // English unless the language has its own
    auto* reward = video->gameObject().AddComponent<RewardADBt_Main>();
    SetRewardPicture(video->gameObject().GetComponent<dk::Image>(),
                     hDataManager::getInstance()->iLanguageCode);
    video->AddOperation(reward, "ShowRewardAD");

    dk::Text* version = Label(screen, "VersionText", "", 20, At({-270.0f, -620.0f}, {160.0f, 30.0f}));
    version->fontStyle = dk::Text::FontStyle::Normal;
    version->gameObject().AddComponent<VersionText>();
}

} // namespace

void BuildSceneMainMenu(dk::Engine& engine) {
    MainMenuParts parts{engine};
    parts.menu = BuildController(engine);
    parts.canvas = &dk::CreateCanvas(engine, "Canvas")->gameObject();
    parts.screen = Layer(parts.canvas, "MenuScreen");
    BuildScreen(parts);
    parts.tabBar = Layer(parts.screen, "TabBar");
    parts.sideMenus = Layer(parts.canvas, "SideMenus");
    parts.popups = Layer(parts.canvas, "Popups");
    BuildMainMenuStageTab(parts);
    BuildVersusTab(parts); // the versus tab and its waiting panel
    BuildMainMenuShop(parts);
    BuildMainMenuGifts(parts);
    BuildMainMenuShell(parts); // the side menus, and the review and quit popups over everything
    // The bars at the top and bottom keep to the screen's edges on phones taller than the design.
    for (const char* name : kEdgeElements)
        ui_layout::PinToNearerEdge(parts.screen->FindDescendant(name));
}

void RegisterSceneMainMenu(dk::Engine& engine) {
    engine.RegisterScene(kSceneMainMenuIndex, BuildSceneMainMenu);
}

} // namespace scenes
