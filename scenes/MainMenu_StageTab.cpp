// The stage tab: its tab button, the six stage buttons and the stage popup.

#include "menu/ChallengeOpenBg.h"
#include "menu/ChallengeStartBg.h"
#include "menu/ChallengeTotalScore.h"
#include "menu/MenuTables.h"
#include "menu/Stage_highScore.h"
#include "menu/buttomImgChange.h"
#include "scenes/MainMenuLayout.h"
#include "scenes/Scene_MainMenu.h"

#include <string>

namespace scenes {

using namespace menu_layout;

namespace {

// Shared by the tab button and the "on" picture drawn over it, so that the two cannot drift apart.
constexpr glm::vec2 kStageTabButton{-175.0f, 150.0f};

// Lets BuildStageButton hand its pieces back, so the caller can wire them into the component that
// fits the stage. The pointers only refer to objects in the scene and own nothing.
struct StageButtonParts {
    dk::GameObject* object;
    dk::GameObject* bestScore;
    dk::GameObject* price;
    dk::GameObject* caption;
};

// One stage button: the box picture with the best score or the price in its lower strip and the
// stage number above. Before any refresh a stage shows the look of a stage not yet bought (stage 2,
// the first to buy: its price) or a locked box.
StageButtonParts BuildStageButton(MainMenuParts& parts, dk::GameObject* parent, int stage) {
    // Two columns, with rows 200 apart. Stage 5 gives (5 - 1) / 2 = 2, so it lands at x = -170, y
    // = -40 - 400 = -440. The division must stay in integers: as a float, stage 2 would get half a
    // row and sit at -140 instead of level with stage 1.
    const glm::vec2 position{stage % 2 == 1 ? -170.0f : 170.0f,
                             -40.0f - 200.0f * static_cast<float>((stage - 1) / 2)};
    const std::string n = std::to_string(stage);
    const char* picture = stage == 1   ? "UI/0_main/box_challenge_bt_socore"
                          : stage == 2 ? "UI/0_main/box_challenge_bt_unlock"
                                       : "UI/0_main/box_challenge_bt_lock";
    dk::Button* button =
        MenuButton(parent, "Stage_" + n, picture, position, parts.menu, "ShowStage_" + n + "_Popup");
    dk::GameObject* object = &button->gameObject();
    StageButtonParts made{object, nullptr, nullptr, nullptr};
    // The best score and the price occupy the same spot, so at most one of them may be active at a
    // time. Both are created for every stage, which lets a later change of state just switch them
    // over.
    made.bestScore =
        &Label(object, "Stage_" + n + "_BestScore", "0", 34, At({20.0f, -51.0f}, {200.0f, 44.0f}))
             ->gameObject();
    made.price = &Label(object, "Stage_" + n + "_Price",
                        menu_table::kStages[static_cast<size_t>(stage - 1)].priceLabel, 30,
                        At({20.0f, -51.0f}, {200.0f, 44.0f}), kGold)
                      ->gameObject();
    made.caption =
        &Label(object, "Stage_" + n + "_Caption", "STAGE " + n, 30, At({50.0f, 40.0f}, {180.0f, 44.0f}))
             ->gameObject();
    const bool firstToBuy = stage == 2;
    // Stage 1 shows its score and caption, stage 2 its price and caption, and stages 3 to 6 show
    // none of the three, leaving the bare lock picture.
    made.bestScore->SetActive(stage == 1);
    made.price->SetActive(firstToBuy);
    made.caption->SetActive(stage <= 2);
    return made;
}

// Each button is wired twice: its object goes to the shared buttomImgChange on the grid, and its
// labels go to a component on the button itself.
void BuildStageButtons(MainMenuParts& parts, dk::GameObject* tab) {
    dk::GameObject* grid = Layer(tab, "StageButtons");
    auto* refresher = grid->AddComponent<buttomImgChange>();
    // The order must follow the stage numbers, because stage n is stored through slots[n - 1].
    dk::GameObject** slots[] = {&refresher->stageOneButton,   &refresher->stageTwoButton,
                                &refresher->stageThreeButton, &refresher->stageFourButton,
                                &refresher->stageFiveButton,  &refresher->stageSixButton};
    for (int stage = 1; stage <= 6; ++stage) {
        const StageButtonParts made = BuildStageButton(parts, grid, stage);
        *slots[stage - 1] = made.object;
        // Stage 1 is open from the start, so its component takes no price and does not go through
        // the LockedStageButton wiring below.
        if (stage == 1) {
            auto* one = made.object->AddComponent<Stage_one_highScore>();
            one->BestScore = made.bestScore;
            one->StageNumText = made.caption;
            made.price->SetActive(false);
            continue;
        }
        // The component type differs by stage, but the fields are filled through the common base,
        // so the wiring after the switch is written once. The default branch stands for stage 6
        // only because the loop ends there; a seventh stage would need its own case, or it would
        // get stage 6's component.
        LockedStageButton* locked = nullptr;
        switch (stage) {
        case 2:
            locked = made.object->AddComponent<Stage_two_highScore>();
            break;
        case 3:
            locked = made.object->AddComponent<Stage_three_highScore>();
            break;
        case 4:
            locked = made.object->AddComponent<Stage_four_highScore>();
            break;
        case 5:
            locked = made.object->AddComponent<Stage_five_highScore>();
            break;
        default:
            locked = made.object->AddComponent<Stage_six_highScore>();
            break;
        }
        locked->bestScore = made.bestScore;
        locked->openPrice = made.price;
        locked->StageNumText = made.caption;
    }
}

// The stage popup: the start view for a bought stage, the unlock view for the next one.
void BuildStagePopup(MainMenuParts& parts) {
    // Both views are children of one dimmed, full-screen panel and have the same size and place,
    // so only one should be active at a time. Each carries its own component, which receives the
    // picture and the text it has to change; the buttons call the controller directly.
    StageSelectManager* menu = parts.menu;
    dk::GameObject* panel =
        &dk::CreateImage(parts.popups, "ChallengePopupPanel", "UI/etc/dim", Stretched())->gameObject();

    dk::GameObject* start =
        &dk::CreateImage(panel, "StartPopupBg", "UI/etc/popup_large", At({0.0f, 0.0f}, {640.0f, 760.0f}))
             ->gameObject();
    auto* startView = start->AddComponent<ChallengeStartBg>();
    startView->themaImg = &dk::CreateImage(start, "StartThemaImg", "UI/0_main/challenge_popup_st1",
                                           At({0.0f, 130.0f}, {520.0f, 300.0f}))
                               ->gameObject();
    dk::CreateImage(start, "StartTrophy", "UI/etc/coin", At({-120.0f, -70.0f}, {72.0f, 72.0f}))->color =
        kGold;
    startView->HighScoreText =
        &Label(start, "HighScoreText", "0", 48, At({30.0f, -70.0f}, {260.0f, 70.0f}))->gameObject();
    MenuButton(start, "StartBt", "UI/0_main/bt_start", {0.0f, -250.0f}, menu, "SelectStartStageBt");
    // Both views close through the same operation, so it has to work whichever of them is showing.
    MenuButton(start, "StartCloseBt", "UI/etc/bt_close", {265.0f, 330.0f}, menu, "CloseChallengePopup");

    dk::GameObject* unlock =
        &dk::CreateImage(panel, "UnLockPopupBg", "UI/etc/popup_large", At({0.0f, 0.0f}, {640.0f, 760.0f}))
             ->gameObject();
    auto* unlockView = unlock->AddComponent<ChallengeOpenBg>();
    unlockView->ThemaImg = &dk::CreateImage(unlock, "UnlockThemaImg", "UI/0_main/challenge_popup_st2",
                                            At({0.0f, 130.0f}, {520.0f, 300.0f}))
                                ->gameObject();
    dk::CreateImage(unlock, "UnlockCoin", "UI/etc/coin", At({-130.0f, -70.0f}, {72.0f, 72.0f}));
    unlockView->CostText =
        &Label(unlock, "CostText", "", 48, At({30.0f, -70.0f}, {300.0f, 70.0f}), kGold)->gameObject();
    MenuButton(unlock, "UnlockBt", "UI/0_main/bt_unlock", {0.0f, -250.0f}, menu, "OpenChallengStage");
    MenuButton(unlock, "UnlockCloseBt", "UI/etc/bt_close", {265.0f, 330.0f}, menu, "CloseChallengePopup");

    // The panel and both views start inactive. To show the popup, the panel and one view must both
    // be activated: the panel alone gives only the dimmed screen, and a view alone stays hidden
    // under its inactive parent.
    start->SetActive(false);
    unlock->SetActive(false);
    panel->SetActive(false);
    menu->ChallengePopupPanel = panel;
    menu->startPopupBg = start;
    menu->unLockPopupBg = unlock;
}

} // namespace

void BuildMainMenuStageTab(MainMenuParts& parts) {
    // The button goes into the tab bar, outside the tab's own layer, so it stays visible when the
    // tab is hidden. The "on" picture below belongs to the tab and disappears with it. The caller
    // creates the tab bar before this layer, which puts that picture above the button.
    MenuButton(parts.tabBar, "ChallengeWindowSwapBt", "UI/0_main/tab_challenge_off", kStageTabButton,
               parts.menu, "ChallengeWindowSwapBt");
    dk::GameObject* tab = Layer(parts.screen, "ChallengeTap");
    parts.menu->challengeTap = tab;
    // The chosen tab stands out over its button; it lets clicks through.
    dk::Image* chosen = dk::CreateImage(tab, "ChallengeTabOn", "UI/0_main/tab_challenge_on",
                                        At(kStageTabButton, {340.0f, 100.0f}));
    chosen->raycastTarget = false;
    dk::Text* total = Label(tab, "ChallengeTotalScore", "0", 30, At({0.0f, 75.0f}, {400.0f, 40.0f}), kGold);
    total->gameObject().AddComponent<ChallengeTotalScore>();
    BuildStageButtons(parts, tab);
    BuildStagePopup(parts);
}

} // namespace scenes
