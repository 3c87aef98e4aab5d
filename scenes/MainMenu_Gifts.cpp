// The gift and event clocks, the blinking event sign, the daily-reward popup, the gift popup and the
// reward-code panel with its gift animation and reward popup.

#include "menu/EveryDayPopup.h"
#include "menu/GiftAndEventTimer.h"
#include "menu/GiftPlumeAnim.h"
#include "menu/RewardGiftpanel.h"
#include "platform/anim/OneShotAnimation.h"
#include "scenes/MainMenuLayout.h"
#include "scenes/Scene_MainMenu.h"

#include <string>

namespace scenes {

using namespace menu_layout;

namespace {

// Builds the gift, event and daily-reward pieces of the main menu under the parents held in
// MainMenuParts: the clocks on the screen, the event sign on the tab bar and the panels on the
// popup layer. Each builder creates its objects, then stores pointers to them in the menu or in a
// component it has just added, which is how later code reaches them to show, hide or fill them.
// parts.menu and the parent objects must therefore exist before the call. The popups and the event
// pictures start hidden, while the gift button stays visible.
constexpr float kGiftAnimationSeconds = 1.2f;
// Black at alpha 140 of 255, so the box covers about 55 percent of what lies behind it.
constexpr glm::vec4 kTimerBox = dk::Color32(0, 0, 0, 140);

// The gift button with its countdown and the event box, both run by one GiftAndEventTimer.
void BuildClocks(MainMenuParts& parts) {
    StageSelectManager* menu = parts.menu;
    dk::GameObject* screen = parts.screen;
    // The component sits on the container, not on the picture or box it is given, so hiding those
    // two leaves its own object active.
    auto* timer = Layer(screen, "GiftAndEventTimer")->AddComponent<GiftAndEventTimer>();
    dk::GameObject* clocks = &timer->gameObject();

    dk::Button* gift = MenuButton(clocks, "GiftBt", "UI/0_main/bt_gift", {295.0f, 475.0f}, menu, "GiftBt");
    timer->_giftTime =
        &Label(&gift->gameObject(), "GiftTimeText", "10:00", 26, At({0.0f, -70.0f}, {120.0f, 34.0f}))
             ->gameObject();

    timer->_EventDoubleImg = &dk::CreateImage(clocks, "EventDoubleImg", "UI/0_main/event_double",
                                              At({120.0f, 475.0f}, {140.0f, 90.0f}))
                                  ->gameObject();
    dk::Image* box = dk::CreateImage(clocks, "EventTimerBox", "", At({120.0f, 410.0f}, {130.0f, 40.0f}));
    box->color = kTimerBox;
    // No field keeps this label. It is a child of the box, so it appears and disappears with it.
    Label(&box->gameObject(), "EventTimerText", "", 28, At({0.0f, 0.0f}, {130.0f, 40.0f}), kGold);
    timer->_EventTimerBox = &box->gameObject();
    timer->_EventDoubleImg->SetActive(false);
    timer->_EventTimerBox->SetActive(false);
}

// The sign over the versus tab's button while the event runs: an "x2" and six blinking marks.
void BuildEventSign(MainMenuParts& parts) {
    StageSelectManager* menu = parts.menu;
    dk::GameObject* signs = Layer(parts.tabBar, "EventTimeImgs");
    menu->_EventTimeImgs = signs;
    // The menu's array sets the number of marks. They are 42 wide at a step of 46, which leaves
    // gaps of 4: the first is centred at x = 60, the second at 106.
    for (size_t i = 0; i < menu->_doubleText.size(); ++i) {
        dk::Image* mark =
            dk::CreateImage(signs, "DoubleText_" + std::to_string(i + 1), "UI/0_main/event_double",
                            At({60.0f + 46.0f * static_cast<float>(i), 215.0f}, {42.0f, 27.0f}));
        // The marks lie over a button, so they must not take its clicks.
        mark->raycastTarget = false;
        menu->_doubleText[i] = mark;
    }
    // The large sign is a sibling of the marks' layer, not a child, so each needs its own
    // SetActive call.
    dk::Image* sign = dk::CreateImage(parts.tabBar, "EventDoubleSign", "UI/0_main/event_double",
                                      At({300.0f, 150.0f}, {84.0f, 54.0f}));
    sign->raycastTarget = false;
    menu->_EventDoubleImg = &sign->gameObject();
    signs->SetActive(false);
    menu->_EventDoubleImg->SetActive(false);
}

// Seven day slots, each with its "got it" mark; the popup's button claims and closes.
void BuildDailyPopup(MainMenuParts& parts) {
    const Popup popup = MakePopup(parts.popups, "EveryDayPanel", "UI/5_daily/daily_panel");
    parts.menu->_EveryDayPanel = popup.panel;
    auto* days = popup.panel->AddComponent<EveryDayPopup>();
    // Four slots on top and the rest below, both rows centred on the card: days 1 to 4 at x =
    // -240, -80, 80, 240 and days 5 to 7 at -160, 0, 160. GotIt is indexed from zero, so day 7
    // fills entry 6.
    for (int day = 1; day <= EveryDayPopup::kMarks; ++day) {
        const bool firstRow = day <= 4;
        const float x =
            firstRow ? -240.0f + 160.0f * static_cast<float>(day - 1) : -160.0f + 160.0f * (day - 5);
        const std::string n = std::to_string(day);
        dk::Image* slot = dk::CreateImage(popup.card, "Day" + n, "UI/5_daily/daily_day" + n,
                                          At({x, firstRow ? 170.0f : -30.0f}, {150.0f, 170.0f}));
        dk::Image* mark = dk::CreateImage(&slot->gameObject(), "GotIt_" + n, "UI/5_daily/daily_mark",
                                          At({0.0f, -10.0f}, {120.0f, 120.0f}));
        mark->raycastTarget = false;
        days->GotIt[static_cast<size_t>(day - 1)] = &mark->gameObject();
    }
    dk::Button* ok =
        MenuButton(popup.card, "EveryDayOkBt", "UI/etc/bt_ok", {0.0f, -300.0f}, parts.menu, "EveryDayOkBt");
    // The lambda copies the panel pointer because popup is a local that ends with this function.
    ok->AddListener([panel = popup.panel] { panel->SetActive(false); }); // closes after the claim
}

// Shown when a due gift is received; it grants nothing and only closes.
void BuildGiftPopup(MainMenuParts& parts) {
    const Popup popup = MakePopup(parts.popups, "GiftPanel", "UI/etc/popup_bg");
    parts.menu->_GiftPanel = popup.panel;
    dk::CreateImage(popup.card, "GiftBox", "UI/5_daily/gift_box", At({0.0f, 50.0f}, {160.0f, 160.0f}));
    // CreateButton is used directly, so the button keeps the fixed 260 x 100 size and calls no
    // menu operation.
    dk::Button* ok =
        dk::CreateButton(popup.card, "GiftOkBt", "UI/etc/bt_ok", At({0.0f, -140.0f}, {260.0f, 100.0f}));
    ok->AddListener([panel = popup.panel] { panel->SetActive(false); });
}

// The reward-code panel: the gift animation, then the popup with the diamonds to collect.
void BuildRewardPanel(MainMenuParts& parts) {
    // Built by hand instead of with MakePopup because there is no card: the gift picture sits
    // straight on the dimmed layer. Both components go on this panel, so they are inactive while
    // it is hidden.
    dk::GameObject* panel =
        &dk::CreateImage(parts.popups, "RewardPanel", "UI/etc/dim", Stretched())->gameObject();
    dk::Image* gift = dk::CreateImage(panel, "RewardGiftAnimation", "UI/5_daily/gift_box",
                                      At({0.0f, 0.0f}, {320.0f, 320.0f}));
    auto* animation = panel->AddComponent<dk::OneShotAnimation>();
    animation->target = gift;
    animation->duration = kGiftAnimationSeconds;
    auto* plume = panel->AddComponent<GiftPlumeAnim>();
    parts.menu->rewardPanel = panel;

    const Popup popup = MakePopup(parts.popups, "RewardGiftPanel", "UI/etc/popup_bg");
    auto* reward = popup.panel->AddComponent<RewardGiftpanel>();
    dk::CreateImage(popup.card, "RewardDiamond", "UI/etc/diamond", At({-90.0f, 50.0f}, {72.0f, 72.0f}));
    reward->RewardDiaText =
        &Label(popup.card, "RewardDiaText", "0", 48, At({30.0f, 50.0f}, {240.0f, 70.0f}))->gameObject();
    MenuButton(popup.card, "RewardGiftBt", "UI/etc/bt_ok", {0.0f, -140.0f}, parts.menu, "RewardGiftBt");
    // Linked only now, since the popup did not exist when the component was added. The popup is a
    // sibling of the panel, so it can stay open after the panel is hidden.
    plume->_rewardPopup = popup.panel;
    // MakePopup hides the panels it makes; this one needs its own call.
    panel->SetActive(false);
}

} // namespace

// No builder reads a field that another one fills; they share only the parents and the menu in
// parts.
void BuildMainMenuGifts(MainMenuParts& parts) {
    BuildClocks(parts);
    BuildEventSign(parts);
    BuildDailyPopup(parts);
    BuildGiftPopup(parts);
    BuildRewardPanel(parts);
}

} // namespace scenes
