/*
 * Builds the main menu's versus tab and the two popups that go with it, one for waiting on an
 * opponent and one for entering the player's name. BuildVersusTab is the entry point and passes
 * the same MainMenuParts to the builders of the tab's contents and of the popups. Each builder
 * creates its widgets, then stores pointers to them in the component that drives them or in the
 * menu. The popups hang under parts.popups rather than under the tab, so deactivating the tab does
 * not deactivate them.
 */
#include "scenes/VersusTab.h"

#include "menu/MenuTables.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/TextField.h"
#include "scenes/MainMenuLayout.h"
#include "scenes/Scene_MainMenu.h"
#include "versus/CoinTurnning.h"
#include "versus/MultiPayout.h"
#include "versus/MultiWaitingPanel.h"
#include "versus/MultiWaitingRewardText.h"
#include "versus/MultiWaitingRoom.h"
#include "versus/MyIcon.h"
#include "versus/OppIcon.h"
#include "versus/PlayerNameField.h"
#include "versus/SearchMove.h"
#include "versus/matchingOpp.h"
#include "versus/myNationFlag.h"

#include <string>

namespace scenes {

using namespace menu_layout;

namespace {

// Shared by the tab button, its chosen picture, and the flag and name chip laid over it, so
// changing it moves all four together.
constexpr glm::vec2 kVersusTabButton{175.0f, 150.0f};
constexpr const char* kCoinTemplate = "Prefabs/coinImg";
constexpr int kCoinPictures = 12; // coins ready under the opponent's half; more come from the template
constexpr glm::vec2 kPictureSize{130.0f, 130.0f};
// The two halves mirror each other around the card's centre line; the coin start points use the
// same columns.
constexpr float kMySideX = -170.0f;
constexpr float kOppSideX = 170.0f;

// One spinning coin of the flight, hidden until launched.
dk::GameObject* BuildCoin(dk::Engine& engine, dk::GameObject* parent) {
    (void)engine;
    // The signature is the one a template builder needs, so this function serves both
    // RegisterTemplate and the direct calls in BuildOpponentSide. The engine argument is not
    // needed here.
    dk::Image* coin = dk::CreateImage(parent, "coinImg", "UI/6_multiWaiting/Animation/gold-ani_0",
                                      At({0.0f, 0.0f}, {56.0f, 56.0f}));
    coin->raycastTarget = false;
    coin->gameObject().AddComponent<CoinTurnning>();
    coin->gameObject().SetActive(false);
    return &coin->gameObject();
}

// Makes one entry button for each row of kMultiPayout, so a longer table adds buttons without a
// change here.
void BuildStageEntries(MainMenuParts& parts, dk::GameObject* tab) {
    dk::GameObject* grid = Layer(tab, "MultiStageButtons");
    for (int stage = 1; stage <= static_cast<int>(kMultiPayout.size()); ++stage) {
        const std::string n = std::to_string(stage);
        // Odd stages go left and even ones right, with integer division giving the row: stage 4
        // has (4 - 1) / 2 = 1, so it lands at (170, -240), and stage 5 starts the next row at
        // (-170, -440).
        const glm::vec2 position{stage % 2 == 1 ? -170.0f : 170.0f,
                                 -40.0f - 200.0f * static_cast<float>((stage - 1) / 2)};
        // One string serves as both the object's name and MenuButton's last argument, for example
        // Multi_3_Stage for stage 3.
        dk::Button* button = MenuButton(grid, "Multi_" + n + "_Stage", "UI/0_main/bt_multi_stage", position,
                                        parts.menu, "Multi_" + n + "_Stage");
        dk::GameObject* entry = &button->gameObject();
        Label(entry, "Multi_" + n + "_Caption", "STAGE " + n, 30, At({0.0f, 55.0f}, {260.0f, 44.0f}));
        // The stake to enter, beside a coin.
        dk::CreateImage(entry, "Multi_" + n + "_Coin", "UI/etc/coin", At({-95.0f, -55.0f}, {44.0f, 44.0f}))
            ->raycastTarget = false;
        // Stages count from 1 but the table from 0, hence the minus one.
        Label(entry, "Multi_" + n + "_Stake",
              std::string(kMultiPayout[static_cast<size_t>(stage - 1)].drawLabel), 30,
              At({20.0f, -55.0f}, {200.0f, 44.0f}), kGold);
    }
}

// The player's half: picture, flag and the room's (unused) id texts.
void BuildMySide(dk::GameObject* card) {
    dk::GameObject* side = Layer(card, "MultiWaitingRoom");
    auto* room = side->AddComponent<MultiWaitingRoom>();
    dk::Image* picture =
        dk::CreateImage(side, "MyIcon", "UI/etc/GoogleIcon/my_profile", At({kMySideX, 170.0f}, kPictureSize));
    picture->gameObject().AddComponent<MyIcon>();
    room->MyIcon = picture;
    dk::CreateImage(side, "MyNationFlag", "UI/etc/middle/none", At({kMySideX, 50.0f}, {96.0f, 64.0f}))
        ->gameObject()
        .AddComponent<myNationFlag>();
    room->MyIdText = &Label(side, "MyIdText", "", 20, At({kMySideX, -10.0f}, {300.0f, 30.0f}))->gameObject();
    room->MyNationText =
        &Label(side, "MyNationText", "", 20, At({kMySideX, -40.0f}, {300.0f, 30.0f}))->gameObject();
    // The opponent's two texts stand in the opponent's column but belong to this layer, because
    // the room component holds all four text fields.
    room->OppIdText =
        &Label(side, "OppIdText", "", 20, At({kOppSideX, -70.0f}, {300.0f, 30.0f}))->gameObject();
    room->OppNationText =
        &Label(side, "OppNationText", "", 20, At({kOppSideX, -100.0f}, {300.0f, 30.0f}))->gameObject();
}

// The opponent's half: the search picture until the reveal, then picture, flag and name; the coin
// flight's points; the cancel button.
matchingOpp* BuildOpponentSide(dk::Engine& engine, dk::GameObject* card, StageSelectManager* menu) {
    dk::GameObject* side = Layer(card, "matchingOpp");
    auto* opponent = side->AddComponent<matchingOpp>();
    dk::Image* picture = dk::CreateImage(side, "OppIcon", "UI/etc/GoogleIcon/multi_matching_profile1",
                                         At({kOppSideX, 170.0f}, kPictureSize));
    picture->gameObject().AddComponent<OppIcon>();
    opponent->oppIcon = &picture->gameObject();
    opponent->oppNation =
        dk::CreateImage(side, "OppNation", "UI/etc/middle/none", At({kOppSideX, 50.0f}, {96.0f, 64.0f}));
    dk::Text* name = Label(side, "OppName", "", 34, At({kOppSideX, -10.0f}, {300.0f, 50.0f}));
    // Starts inactive; the component keeps the object, not the text, so the whole label can be
    // switched on.
    name->gameObject().SetActive(false);
    opponent->oppName = &name->gameObject();
    // Centred on the opponent's picture and smaller than it, 110 against 130 units, which leaves
    // 10 units of the picture on each side.
    dk::Image* search = dk::CreateImage(side, "SearchImg", "UI/6_multiWaiting/search",
                                        At({kOppSideX, 170.0f}, {110.0f, 110.0f}));
    search->raycastTarget = false;
    search->gameObject().AddComponent<SearchMove>();
    opponent->SearchImg = &search->gameObject();

    // These three rectangles carry no picture and only mark places: one above each player's
    // picture and one for the flight's end.
    opponent->coinPos1 =
        &dk::CreateRect(side, "coinPos1", At({kOppSideX, 300.0f}, {10.0f, 10.0f}))->gameObject();
    opponent->coinPos2 =
        &dk::CreateRect(side, "coinPos2", At({kMySideX, 300.0f}, {10.0f, 10.0f}))->gameObject();
    // Has the same coordinates as MultiRewardBox in BuildWaitingPanel; move both together, or the
    // coins will no longer end at the prize.
    opponent->purposeImg =
        &dk::CreateRect(side, "purposeImg", At({0.0f, -200.0f}, {10.0f, 10.0f}))->gameObject();
    // Calls the template's builder directly, so the coins made here match those made later from
    // the template and also start inactive.
    for (int i = 0; i < kCoinPictures; ++i)
        BuildCoin(engine, side);

    dk::Button* cancel = MenuButton(side, "MultiCancelBt", "UI/6_multiWaiting/bt_cancel", {0.0f, -360.0f},
                                    menu, "MultiCancelBt");
    opponent->cancelBt = &cancel->gameObject();
    return opponent;
}

// The driving component sits on the popup's panel while the visible parts go on its card. The
// opponent's half must be built before the panel can take its cancel button.
void BuildWaitingPanel(MainMenuParts& parts) {
    StageSelectManager* menu = parts.menu;
    const Popup popup = MakePopup(parts.popups, "MultiWaitingPanel", "UI/6_multiWaiting/waiting_panel");
    auto* panel = popup.panel->AddComponent<MultiWaitingPanel>();
    dk::CreateImage(popup.card, "VsBadge", "UI/6_multiWaiting/vs", At({0.0f, 150.0f}, {140.0f, 140.0f}))
        ->raycastTarget = false;
    BuildMySide(popup.card);

    // The prize of the stage, beside a coin; the coins of the flight fly into it.
    dk::GameObject* prize =
        &dk::CreateImage(popup.card, "MultiRewardBox", "", At({0.0f, -200.0f}, {360.0f, 90.0f}))
             ->gameObject();
    // Alpha 120 of 255 gives a black box of about 47 percent opacity.
    prize->GetComponent<dk::Image>()->color = dk::Color32(0, 0, 0, 120);
    dk::CreateImage(prize, "MultiRewardCoin", "UI/etc/coin", At({-130.0f, 0.0f}, {60.0f, 60.0f}));
    dk::Text* label = Label(prize, "MultiRewardText", "", 40, At({30.0f, 0.0f}, {260.0f, 70.0f}), kGold);
    prize->AddComponent<MultiWaitingRewardText>()->text = label;

    matchingOpp* opponent = BuildOpponentSide(parts.engine, popup.card, menu);
    // The panel and the opponent component point to the same button, so a change made through one
    // shows in the other.
    panel->_cancelBt = opponent->cancelBt;
    menu->_MultiWaitingPanel = popup.panel;
    menu->_multiRewardBox = prize;
}

// The player's flag and name on the chosen versus tab, and the popup that asks for the name.
void BuildPlayerName(MainMenuParts& parts, dk::GameObject* tab) {
    // The name logic lives on the tab, while the text field it reads sits in a separate popup; the
    // pointers set below join the two.
    auto* name = tab->AddComponent<PlayerNameField>();
    name->clickSource = tab->AddComponent<dk::AudioSource>();
    // The chosen tab picture spans x from 5 to 345. The flag covers 40 to 100 and the name chip
    // 201 to 333, so both stay inside it without meeting.
    dk::Image* flag = dk::CreateImage(tab, "MultiTabNationFlag", "UI/etc/middle/none",
                                      At(kVersusTabButton + glm::vec2{-105.0f, 0.0f}, {60.0f, 40.0f}));
    flag->raycastTarget = false;
    flag->gameObject().AddComponent<myNationFlag>();

    dk::Button* chip = dk::CreateButton(tab, "PlayerNameBt", "",
                                        At(kVersusTabButton + glm::vec2{92.0f, 0.0f}, {132.0f, 52.0f}));
    chip->gameObject().GetComponent<dk::Image>()->color = dk::Color32(0, 0, 0, 90);
    chip->AddOperation(name, "OpenNameField");
    name->nameButton = &chip->gameObject();
    name->nameText =
        Label(&chip->gameObject(), "PlayerNameBtText", "", 26, At({0.0f, 0.0f}, {130.0f, 48.0f}));
    // Lets the size drop from 26 to 16 so that a longer name still fits the chip.
    name->nameText->bestFit = true;
    name->nameText->minSize = 16;
    name->nameText->maxSize = 26;

    const Popup popup = MakePopup(parts.popups, "PlayerNamePanel", "UI/etc/popup_bg");
    Label(popup.card, "PlayerNameTitle", "YOUR NAME", 40, At({0.0f, 150.0f}, {540.0f, 60.0f}));
    dk::Image* box = dk::CreateImage(popup.card, "PlayerNameBox", "", At({0.0f, 50.0f}, {440.0f, 90.0f}));
    box->color = dk::Color32(0, 0, 0, 120);
    auto* field = box->gameObject().AddComponent<dk::TextField>();
    field->label = Label(&box->gameObject(), "PlayerNameText", "", 44, At({0.0f, 0.0f}, {420.0f, 80.0f}));
    // Keeps the typed name on a single line in the box.
    field->label->wrap = false;
    Label(popup.card, "PlayerNameHint", "Type a name, then Enter or OK", 24,
          At({0.0f, -30.0f}, {540.0f, 40.0f}));
    dk::Button* ok =
        dk::CreateButton(popup.card, "PlayerNameOkBt", "UI/etc/bt_ok", At({0.0f, -130.0f}, {260.0f, 100.0f}));
    // Runs on the component on the tab, not on the popup that holds the button.
    ok->AddOperation(name, "SubmitName");
    name->namePanel = popup.panel;
    name->field = field;
    parts.menu->_PlayerNamePanel = popup.panel; // the back key closes it
}

} // namespace

// Needs the engine, menu, tab bar, screen and popup layer in parts to be set already, as none of
// them is checked.
void BuildVersusTab(MainMenuParts& parts) {
    dk::Engine& engine = parts.engine;
    // The check keeps the template from being registered again when the menu is built another
    // time.
    if (!engine.resources().HasTemplate(kCoinTemplate))
        engine.resources().RegisterTemplate(kCoinTemplate, BuildCoin);

    MenuButton(parts.tabBar, "MultiWindowSwapBt", "UI/0_main/tab_multi_off", kVersusTabButton, parts.menu,
               "MultiWindowSwapBt");
    dk::GameObject* tab = Layer(parts.screen, "MultiPlayTap");
    parts.menu->multiPlayTap = tab;
    // Sits exactly where the tab button is and lets touches through; being a child of the tab, it
    // shows only while the tab is active.
    dk::Image* chosen =
        dk::CreateImage(tab, "MultiTabOn", "UI/0_main/tab_multi_on", At(kVersusTabButton, {340.0f, 100.0f}));
    chosen->raycastTarget = false;
    BuildStageEntries(parts, tab);
    BuildPlayerName(parts, tab);
    // Hidden only once its contents are in place; the menu keeps the pointer in multiPlayTap.
    tab->SetActive(false);
    BuildWaitingPanel(parts);
}

} // namespace scenes
