// The two side menus and the review and quit popups.

#include "menu/GooSignBt.h"
#include "menu/MainWinRate.h"
#include "menu/RewardText.h"
#include "menu/SideSlide.h"
#include "platform/ui/RectTransform.h"
#include "scenes/MainMenuLayout.h"
#include "scenes/Scene_MainMenu.h"
#include "services/AdClearance.h"
#include "text/QuitText.h"
#include "text/ReviewText.h"

#include <string>

namespace scenes {

using namespace menu_layout;

namespace {

// Builds the two sliding side menus and the two yes/no popups, and connects their buttons to the
// menu controller. BuildSideMenu makes a hidden panel with a strip and a slide component, and the
// calling builder then fills the strip with buttons placed on a two-column grid. BuildQuestion
// does the same job for a popup with a text and two answers. Operations are passed as plain
// strings, so the compiler does not check that the controller knows them.
constexpr float kColumn[] = {-70.0f, 70.0f}; // the two button columns of a side menu
constexpr float kFirstRow = 420.0f;
constexpr float kRowStep = 150.0f;

// Fills the grid row by row from the strip's centre: index 3 gives column 1 and row 1, so (70,
// 270). The index must not be negative, because -1 % 2 is -1 and would read before kColumn.
glm::vec2 Cell(int index) {
    return {kColumn[index % 2], kFirstRow - kRowStep * static_cast<float>(index / 2)};
}

// A side menu: a panel without a graphic (the menu below stays usable) holding the sliding strip,
// anchored at one edge of the screen and resting at `rest`.
template <class Slide>
Slide* BuildSideMenu(MainMenuParts& parts, const std::string& name, float anchorX, float rest) {
    dk::GameObject* panel = Layer(parts.sideMenus, name + "Panel");
    // rest is the strip's offset from the anchored edge. With anchorX 1 and rest -150, the
    // 300-wide strip covers the last 300 units up to the right edge.
    dk::UiRectLayout layout = At({rest, 0.0f}, {300.0f, 1280.0f});
    // Both anchors meet in one point, so the strip keeps its size and follows the chosen edge when
    // the screen width changes.
    layout.anchorMin = layout.anchorMax = {anchorX, 0.5f};
    dk::Image* strip = dk::CreateImage(panel, name, "UI/4_sidemenu/side_bg", layout);
    auto* slide = strip->gameObject().AddComponent<Slide>();
    slide->_transform = strip->gameObject().GetComponent<dk::RectTransform>();
    // The panel is hidden, not the strip, so showing the panel is enough to bring the strip back
    // with all its buttons.
    panel->SetActive(false);
    return slide;
}

void BuildGoogleSlide(MainMenuParts& parts) {
    StageSelectManager* menu = parts.menu;
    // Rests with its left edge 50 units from the screen's edge.
    auto* slide = BuildSideMenu<GoogleSlide>(parts, "GoogleSlide", 0.0f, 200.0f);
    dk::GameObject* strip = &slide->gameObject();
    // BuildSideMenu returns only the slide component, so the panel is recovered as the strip's
    // parent. The menu and the slide both keep this same object.
    menu->_GoogleSlidePanel = strip->Parent();
    slide->googleObjects = strip->Parent();

    dk::Button* sign = MenuButton(strip, "GooSignBt", "", Cell(0), menu, "GoogleLogIn");
    auto* signLook = sign->gameObject().AddComponent<GooSignBt>();
    // MenuButton has already applied the picture's native size, so the fixed size has to be set
    // after it.
    sign->gameObject().GetComponent<dk::RectTransform>()->sizeDelta = {110.0f, 110.0f};
    sign->gameObject().GetComponent<dk::Image>()->color = glm::vec4(0.0f); // the pictures are its children
    signLook->gooSignInImg =
        &dk::CreateImage(&sign->gameObject(), "GooSignInImg", "UI/4_sidemenu/side_bt_signin", Stretched())
             ->gameObject();
    signLook->gooSignOutImg =
        &dk::CreateImage(&sign->gameObject(), "GooSignOutImg", "UI/4_sidemenu/side_bt_signout", Stretched())
             ->gameObject();
    MenuButton(strip, "SlideAchieveBt", "UI/4_sidemenu/side_bt_achievement", Cell(1), menu, "AchieveView");
    MenuButton(strip, "SlideLeaderBoardBt", "UI/4_sidemenu/side_bt_leaderboard", Cell(2), menu,
               "LeaderBoardView");
    // The versus shortcut: greyed while the versus tab shows; its entry belongs to the versus tab.
    menu->_SlideMultiBt =
        &MenuButton(strip, "SlideMultiBt", "UI/4_sidemenu/side_bt_multi", Cell(3), menu, "SlideMultiPlay")
             ->gameObject();
    // Only the row of Cell(4) is used, y = 120. The text is centred at x = 0 because its 240 units
    // span both columns.
    Label(strip, "MainWinRate", "100%", 40, At({0.0f, Cell(4).y}, {240.0f, 60.0f}), kGold)
        ->gameObject()
        .AddComponent<MainWinRate>();
    slide->SlideGoogleBt = &MenuButton(strip, "SlideGoogleCloseBt", "UI/4_sidemenu/side_bt_close",
                                       {0.0f, -520.0f}, menu, "GoogleSlideDisAppear")
                                ->gameObject();
}

void BuildOptionSlide(MainMenuParts& parts) {
    StageSelectManager* menu = parts.menu;
    // Rests against the right edge.
    auto* slide = BuildSideMenu<OptionSlide>(parts, "OptionSlide", 1.0f, -150.0f);
    dk::GameObject* strip = &slide->gameObject();
    menu->_OptionSlidePanel = strip->Parent();
    slide->googleObject = strip->Parent();

    dk::Button* sound =
        MenuButton(strip, "SoundOnOffBt", "UI/4_sidemenu/side_bt_soundon", Cell(0), menu, "SoundOnOff");
    menu->_SoundOnOffImg = sound->gameObject().GetComponent<dk::Image>();
    // This button and the next share Cell(1), at (70, 420), and would cover each other, so only
    // one can usefully show at a time. The slide holds both objects.
    slide->SlideYoutubeBt =
        &MenuButton(strip, "SlideYoutubeBt", "UI/4_sidemenu/side_bt_video", Cell(1), menu, "YoutubeButton")
             ->gameObject();
    slide->SlideFacebookBt =
        &MenuButton(strip, "SlideFacebookBt", "UI/4_sidemenu/side_bt_social", Cell(1), menu, "FacebookButton")
             ->gameObject();
    MenuButton(strip, "SlideShareBt", "UI/4_sidemenu/side_bt_share", Cell(2), menu, "ShareButton");
    MenuButton(strip, "SlideReviewBt", "UI/4_sidemenu/side_bt_review", Cell(3), menu, "ReviewButton");
    MenuButton(strip, "SlideHelpBt", "UI/4_sidemenu/side_bt_help", Cell(4), menu, "HelpButton");
    MenuButton(strip, "SlideMoreBt", "UI/4_sidemenu/side_bt_more", Cell(5), menu, "MoreGameCall");
    MenuButton(strip, "RewardCodeBt", "UI/etc/diamond", Cell(6), menu, "RewardButton");
    slide->SlideGdprBt =
        &MenuButton(strip, "SlideGdprBt", "UI/4_sidemenu/side_bt_gdpr", Cell(7), menu, "GdprButton")
             ->gameObject();
    dk::Text* code = Label(strip, "RewardText", "", 26, At({0.0f, Cell(8).y}, {260.0f, 40.0f}), kGold);
    code->gameObject().AddComponent<RewardText>();
    // Label makes its text bold, so the plain style is set afterwards. At y = -440 the line sits
    // between the code text at -180 and the close button at -520.
    Label(strip, "versionText", "", 22, At({0.0f, -440.0f}, {260.0f, 34.0f}))->fontStyle =
        dk::Text::FontStyle::Normal;
    // Despite its name, the field holds this menu's close button, as it does in the other slide.
    slide->SlideGoogleBt = &MenuButton(strip, "SlideOptionCloseBt", "UI/4_sidemenu/side_bt_close",
                                       {0.0f, -520.0f}, menu, "OptionSlideDisAppear")
                                ->gameObject();
}

// A question with a yes and a no button. The scene's own text is the English one, which stays for a
// language index outside the table.
template <class Question>
dk::GameObject* BuildQuestion(MainMenuParts& parts, const std::string& name, const lang::Message& message,
                              const std::string& yes, const std::string& no) {
    const Popup popup = MakePopup(parts.popups, name, "UI/etc/popup_bg");
    // The table needs at least one entry, since entry 0 is read without a check.
    dk::Text* text =
        Label(popup.card, name + "Text", std::string(message[0]), 30, At({0.0f, 40.0f}, {520.0f, 200.0f}));
    text->fontStyle = dk::Text::FontStyle::Normal;
    text->gameObject().AddComponent<Question>();
    // Both questions share this template, so the review popup gets the component too.
    popup.card->AddComponent<AdClearance>(); // the quit question shows with the medium rectangle
    // yes and no are operation names, not captions. No listener closes the popup here, so closing
    // it is left to those operations.
    MenuButton(popup.card, name + "YesBt", "UI/etc/bt_yes", {-130.0f, -140.0f}, parts.menu, yes);
    MenuButton(popup.card, name + "NoBt", "UI/etc/bt_no", {130.0f, -140.0f}, parts.menu, no);
    // The panel is returned, not the card, because it is the object that was hidden and has to be
    // activated.
    return popup.panel;
}

} // namespace

void BuildMainMenuShell(MainMenuParts& parts) {
    BuildGoogleSlide(parts);
    BuildOptionSlide(parts);
    // The component type and the message table are chosen separately, so each call must pair them
    // by hand: ReviewText with kReviewText, QuitText with kQuitText.
    parts.menu->_ReviewPanel =
        BuildQuestion<ReviewText>(parts, "ReviewPanel", lang::kReviewText, "ReviewPopupOk", "ReviewPopupNo");
    parts.menu->_QuitPopupPanel =
        BuildQuestion<QuitText>(parts, "QuitPopupPanel", lang::kQuitText, "AppQuit", "QuitPopupNo");
}

} // namespace scenes
