// The menu shell: what every menu start does, the back key, the quit and review popups, the side
// menus, the buttons that hand over to the host, more games, consent and the sound switch.

#include "menu/MenuTables.h"
#include "menu/MenuUi.h"
#include "menu/RewardGiftpanel.h"
#include "menu/SideSlide.h"
#include "menu/StageSelectManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/kit/ServiceKit.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "services/KessaManager.h"
#include "services/PelvarManager.h"
#include "services/SoundSwitch.h"
#include "state/hDataManager.h"
#include "versus/hNetworkMessage.h"

using menu_ui::IsShown;
using menu_ui::SetShown;

namespace {

constexpr int kScene_MainMenu = 3;
constexpr const char* kPopupOpenClip = "Audio/10";
constexpr glm::vec4 kShortcutOff{0.4f, 0.4f, 0.4f, 1.0f}; // the versus shortcut while the versus tab shows

// Review prompt: first between 3 and 49 plays, after a first refusal again from 53 on.
bool ReviewDue(int32_t plays) {
    // Both ranges are inclusive, so 50 to 52 and everything from 100 up return false.
    // ReviewPopupNo stores 50 after a first refusal, and each single-player start adds 1, so 50
    // becomes 53 after three more starts and the prompt is due again. The stored value 200 lies
    // beyond both ranges.
    return (plays >= 3 && plays <= 49) || (plays >= 53 && plays <= 99);
}

} // namespace

hDataManager& StageSelectManager::Data() const {
    return *hDataManager::getInstance();
}

// An empty clip is skipped, so a sound that was not set leaves its button silent but working.
void StageSelectManager::Play(const Clip& clip) {
    if (clip)
        sound::PlayEffect(_Audio, clip);
}

// --- menu start -----------------------------------------------------------------------------------

void StageSelectManager::Created() {
    // Both fields must be set before FirstFrame, which can reach Play through
    // ReviewPromptOrRestart, MultiRestartCheck and MultiStageEnter.
    _Audio = gameObject().GetComponent<dk::AudioSource>();
    pupupOpenSound = engine().resources().LoadClip(kPopupOpenClip);
}

void StageSelectManager::FirstFrame() {
    hDataManager& data = Data();
    data.bIsYoutube = !data.bIsYoutube; // the social button alternates from one visit to the next
    AchieveAndLeaderBoardCheck();
    // With 0 selected, OpenChallengStage returns at once, because it refuses kinds below 2.
    // ShowStagePopup sets the real kind.
    CurrentSelectChallenge = 0;
    ChooseFrontTab();
    ShopPriceInit();
    ReviewPromptOrRestart();
    sound::StartScene(_SoundOnOffImg, MenuMusic());
    // ChooseFrontTab sets this sign only when the versus tab comes to the front, so it is set here
    // for both outcomes.
    SetShown(_EventTimeImgs, data.bIsEventTime);
    ShowDailyPopupWhenDue();
}

void StageSelectManager::AchieveAndLeaderBoardCheck() {
    hDataManager& data = Data();
    hNetworkMessage& bridge = *hNetworkMessage::getInstance();
    // iMaxCoin is the highest balance reported so far. With a stored 500 and 800 coins, 800 is
    // sent and saved; a later visit with 700 sends nothing.
    if (data.iCoin > data.iMaxCoin) {
        data.iMaxCoin = data.iCoin;
        bridge.GoldLeaderBoard(data.iCoin);
        data.SaveData();
    }
    bridge.JniMessage(MSG_LEADERBOARD_CHALLENGE_SCORE, menu_table::TotalBestScore(data));
    bridge.JniMessage(MSG_LEADERBOARD_CLEANSHOTRANK, data.iToTalCleanShot);
    bridge.JniMessage(MSG_LEADERBOARD_MULTIWIN, data.iMultiPlayWinCount);
    if (data.iToTalCleanShot >= 1000)
        bridge.JniMessage(MSG_ACHIEVEMENT_RECORD, achievement_CleanShot_1000_times);
    else if (data.iToTalCleanShot >= 100)
        bridge.JniMessage(MSG_ACHIEVEMENT_RECORD, achievement_CleanShot_100_times);
    // This record carries the running total as an extra argument and goes out at every menu start,
    // whatever the count.
    bridge.JniMessage(MSG_ACHIEVEMENT_RECORD, achievement_CleanShot_10000_times, data.iToTalCleanShot);
    if (data.iMultiPlayWinCount >= 1)
        bridge.JniMessage(MSG_ACHIEVEMENT_RECORD, achievement_MultiWin_1_times);
    if (data.iMultiPlayWinCount >= 51)
        bridge.JniMessage(MSG_ACHIEVEMENT_RECORD, achievement_MultiWin_50_times);
    if (data.iMultiPlayWinCount >= 101)
        bridge.JniMessage(MSG_ACHIEVEMENT_RECORD, achievement_MultiWin_100_times);
    bridge.JniMessage(MSG_ACHIEVEMENT_RECORD, achievement_MultiWin_1000_times, data.iMultiPlayWinCount);
}

void StageSelectManager::ChooseFrontTab() {
    const hDataManager& data = Data();
    // From the third stage start on, either tab may come to the front.
    const bool versusFront = data.iMainMenuTapCount >= 3 && engine().random().Range(0, 2) == 0;
    // Below three stage starts no random number is drawn; from then on the draw is 0 or 1, an even
    // chance. Without a versus tab object the stage tab is shown instead.
    if (versusFront && multiPlayTap) {
        SetShown(multiPlayTap, true);
        SetShown(challengeTap, false);
        SetShown(_EventTimeImgs, data.bIsEventTime);
        return;
    }
    SetShown(multiPlayTap, false);
    SetShown(challengeTap, true);
}

// At most one of the two happens per menu start. A due review prompt takes precedence, and
// bMultiReStart then keeps its value because MultiRestartCheck, which clears it, is not called.
void StageSelectManager::ReviewPromptOrRestart() {
    hDataManager& data = Data();
    if (!data.bIsFirstStart) { // the first menu of this run of the app asks nothing
        data.bIsFirstStart = true;
        return;
    }
    if (ReviewDue(data.iReviewCount))
        SetShown(_ReviewPanel, true);
    else
        MultiRestartCheck();
}

// Only opens the panel. The reward is granted in EveryDayOkBt, which checks DailyRewardDue again,
// so a second tap on the same day pays nothing.
void StageSelectManager::ShowDailyPopupWhenDue() {
    if (DailyRewardDue())
        SetShown(_EveryDayPanel, true);
}

// Gives an empty clip when there is no music object or it has no audio source; FirstFrame and
// SoundOnOff pass the result on as it is.
StageSelectManager::Clip StageSelectManager::MenuMusic() const {
    const dk::AudioSource* source = _Bgm ? _Bgm->GetComponent<dk::AudioSource>() : nullptr;
    return source ? source->clip : nullptr;
}

// --- back key and closing ---------------------------------------------------------------------------

void StageSelectManager::EveryFrame() {
    FollowEventTime();
    if (engine().input().BackPressed())
        BackKey();
}

void StageSelectManager::FollowEventTime() {
    // The event may have ended while the menu is open, or during a level (the menu's clock then
    // finds it over on its first frame).
    if (Data().bIsEventTime || !(IsShown(_EventTimeImgs) || IsShown(_EventDoubleImg)))
        return;
    // Hiding both signs also makes the check above return early on later frames, so this cleanup
    // does not repeat every frame.
    SetShown(_EventTimeImgs, false);
    SetShown(_EventDoubleImg, false);
    // The two blink sequences start each other by turns, so both names have to be stopped; a
    // survivor would keep the blinking going.
    StopSequence(kBlinkIn);
    StopSequence(kBlinkOut);
}

// One press either closes panels or asks about quitting, never both. As the quit popup is itself
// in the panel table, a second press closes it again through QuitPopupNo.
void StageSelectManager::BackKey() {
    if (CloseOpenPanels(CloseSet::BackKey))
        return;
    // The gift popups are not in the panel table. While one is up, the key neither closes it nor
    // opens the quit popup over it.
    const bool giftShown = engine().FindObjectOfType<RewardGiftpanel>() != nullptr || IsShown(_GiftPanel);
    if (!giftShown)
        QuitPopupAppear();
}

bool StageSelectManager::CloseOpenPanels(CloseSet set) {
    // Each open panel closes with its own handler, in this order; several may close at once.
    struct Row {
        dk::GameObject* panel;
        // Closing through the handler keeps its side effects: QuitPopupNo also turns the medium
        // view off, and ReviewPopupNo counts as a refusal and saves it.
        void (StageSelectManager::*close)();
        bool shop, sideMenu, backKey;
    };
    const Row rows[] = {
        {_shopBlackPanel, &StageSelectManager::ShopClose, true, true, true},
        {_QuitPopupPanel, &StageSelectManager::QuitPopupNo, true, true, true},
        {_GoogleSlidePanel, &StageSelectManager::GoogleSlideDisAppear, true, true, true},
        {_OptionSlidePanel, &StageSelectManager::OptionSlideDisAppear, true, false, true},
        {_MultiWaitingPanel, &StageSelectManager::MultiCancelBt, true, true, true}, // cancels the search
        {ChallengePopupPanel, &StageSelectManager::CloseChallengePopup, true, true, true},
        {_ReviewPanel, &StageSelectManager::ReviewPopupNo, true, true, true},
        {_GoShopPanel, &StageSelectManager::GoShopNoBt, false, true, true},
        {_PlayerNamePanel, &StageSelectManager::PlayerNamePanelClose, true, true, true},
    };
    bool closed = false;
    // This panel has no row below. Hiding it still counts as closing, so a back key press that
    // hides it does not go on to the quit popup.
    if (set != CloseSet::Shop && IsShown(rewardPanel)) {
        SetShown(rewardPanel, false); // hidden directly
        closed = true;
    }
    for (const Row& row : rows) {
        const bool inSet = set == CloseSet::Shop       ? row.shop
                           : set == CloseSet::SideMenu ? row.sideMenu
                                                       : row.backKey;
        // Visibility is read when the row's turn comes, so a panel already hidden by an earlier
        // handler is skipped.
        if (!inSet || !IsShown(row.panel))
            continue;
        // Set even if the handler declines: MultiCancelBt leaves the waiting panel open once a
        // match is starting, and the back key must not raise the quit popup then.
        closed = true;
        (this->*row.close)();
    }
    return closed;
}

// --- quit and review popups -----------------------------------------------------------------------

void StageSelectManager::QuitPopupAppear() {
    Play(pupupOpenSound);
    // Paired with the call in QuitPopupNo; each way of dismissing the popup has to switch the view
    // off again.
    PelvarManager::Instance()->MediumView(true);
    SetShown(_QuitPopupPanel, true);
}

void StageSelectManager::QuitPopupNo() {
    Play(buttonSound);
    PelvarManager::Instance()->MediumView(false);
    SetShown(_QuitPopupPanel, false);
}

void StageSelectManager::AppQuit() {
    Play(buttonSound);
    engine().app().Quit();
}

void StageSelectManager::ReviewPopupOk() {
    hDataManager& data = Data();
    data.iReviewCount = 200; // never again
    SetShown(_ReviewPanel, false);
    // Saved before ReviewButton hands over to the host, so the answer is already stored if the
    // player does not come back to the app.
    data.SaveData();
    ReviewButton();
}

void StageSelectManager::ReviewPopupNo() {
    hDataManager& data = Data();
    // Refusing at 12 plays stores 50, which brings the prompt back at 53; refusing at 53 stores
    // 200, which ends it. Closing the popup with the back key, the shop or a side menu takes this
    // path too.
    data.iReviewCount = data.iReviewCount < 50 ? 50 : 200; // once more from 53 plays, then never
    SetShown(_ReviewPanel, false);
    data.SaveData();
}

// --- side menus ------------------------------------------------------------------------------------

void StageSelectManager::GoogleSlideAppear() {
    Play(buttonSound);
    // Must come before the panel is shown: the side menu set contains this very panel, so the
    // other order would start closing it at once.
    CloseOpenPanels(CloseSet::SideMenu);
    SetShown(_GoogleSlidePanel, true);
    if (auto* slide =
            _GoogleSlidePanel ? _GoogleSlidePanel->GetComponentInChildren<GoogleSlide>(true) : nullptr)
        slide->SlideAppear();
    if (_SlideMultiBt) {
        // The shortcut leads to the versus tab, so it is tinted as off and disabled unless the
        // stage tab is showing. Both are set at each opening because the tab may have changed
        // since.
        const bool stageTab = IsShown(challengeTap);
        if (auto* image = _SlideMultiBt->GetComponent<dk::Image>())
            image->color = stageTab ? glm::vec4(1.0f) : kShortcutOff;
        if (auto* button = _SlideMultiBt->GetComponent<dk::Button>())
            button->SetEnabled(stageTab);
    }
}

void StageSelectManager::GoogleSlideDisAppear() {
    Play(buttonSound);
    // The panel object is not hidden here; only the slide is told to leave. SlideMultiPlay also
    // comes through here before it switches tabs.
    if (auto* slide =
            _GoogleSlidePanel ? _GoogleSlidePanel->GetComponentInChildren<GoogleSlide>(true) : nullptr)
        slide->SlideDisAppear();
}

void StageSelectManager::OptionSlideAppear() {
    Play(buttonSound);
    CloseOpenPanels(CloseSet::SideMenu);
    SetShown(_OptionSlidePanel, true);
    if (auto* slide =
            _OptionSlidePanel ? _OptionSlidePanel->GetComponentInChildren<OptionSlide>(true) : nullptr)
        slide->SlideAppear();
}

void StageSelectManager::OptionSlideDisAppear() {
    Play(buttonSound);
    if (auto* slide =
            _OptionSlidePanel ? _OptionSlidePanel->GetComponentInChildren<OptionSlide>(true) : nullptr)
        slide->SlideDisAppear();
}

// --- host links --------------------------------------------------------------------------------------

void StageSelectManager::SendHostMessage(int msgKind, int num1) {
    Play(buttonSound);
    hNetworkMessage::getInstance()->JniMessage(msgKind, num1);
}

void StageSelectManager::YoutubeButton() {
    SendHostMessage(MSG_YOUTUBE_LINK, 0);
}
void StageSelectManager::FacebookButton() {
    SendHostMessage(MSG_FACEBOOK_LINK, Data().iLanguageCode);
}
void StageSelectManager::GoogleLogIn() {
    SendHostMessage(MSG_GOOGLELOGIN, 0);
}
void StageSelectManager::AchieveView() {
    SendHostMessage(MSG_ACHIEVEMENT_VIEW, 0);
}
void StageSelectManager::LeaderBoardView() {
    SendHostMessage(MSG_LEADERBOARD_VIEW, 0);
}
void StageSelectManager::ShareButton() {
    SendHostMessage(MSG_SHARE_LINK, 0);
}
void StageSelectManager::ReviewButton() {
    SendHostMessage(MSG_REVIEW, 0);
}
void StageSelectManager::HelpButton() {
    SendHostMessage(MSG_HELP_LINK, dk::SupportTools::IsKorLan() ? 1 : 0);
}

// The medium view goes off first, on both paths. If the page is not available, a link message goes
// to the host and the menu stays. Otherwise the callback captures the engine and not this object,
// since the menu no longer exists when it runs.
void StageSelectManager::MoreGameCall() {
    PelvarManager::Instance()->MediumView(false);
    Play(buttonSound);
    dk::MoreManager& more = dk::MoreManager::Instance();
    if (!more.IsMoreViewOk()) {
        hNetworkMessage::getInstance()->JniMessage(MSG_GQUENZALLINK, 0);
        return;
    }
    // The menu is gone while the page shows; the engine comes back to it.
    more.LoadMoreGameScene([&engine = engine()] { engine.LoadScene(kScene_MainMenu); });
}

void StageSelectManager::GdprButton() {
    Play(buttonSound);
    KessaManager::Instance()->Show();
}

void StageSelectManager::SoundOnOff() {
    sound::Toggle(_SoundOnOffImg, MenuMusic());
}
