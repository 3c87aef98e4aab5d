#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Sequence.h"

#include <array>
#include <memory>
#include <string>

namespace dk {
class AudioSource;
class GameObject;
class Image;
class OperationRegistry;
} // namespace dk
class hDataManager;

// The main-menu controller: stage select and unlocks (StageSelectManager_Stage.cpp), the shop
// (_Shop.cpp), daily reward, gift and event (_Gifts.cpp), and the shell around them: menu start,
// back key, popups, side menus, host links and sound (_Shell.cpp). The versus entries live in
// _Versus.cpp. Every reference below is set by the scene; a missing one makes the step that needs it
// do nothing.
class StageSelectManager : public dk::Behaviour {
public:
    using Clip = std::shared_ptr<const dk::AudioClip>;
    using Sprite = std::shared_ptr<const dk::Sprite>;

    // --- stage select ------------------------------------------------------------------------------
    int CurrentSelectChallenge = 0; // the stage whose popup is open; 0 when the menu starts
    dk::GameObject* ChallengePopupPanel = nullptr;
    dk::GameObject* startPopupBg = nullptr;  // the start view: a ChallengeStartBg and the start button
    dk::GameObject* unLockPopupBg = nullptr; // the unlock view: a ChallengeOpenBg and the unlock button
    dk::GameObject* _GoShopPanel = nullptr;  // "not enough coins": offers the shop
    dk::GameObject* challengeTap = nullptr;  // the stage tab
    dk::GameObject* multiPlayTap = nullptr;  // the versus tab
    dk::AudioSource* _Audio = nullptr;       // on the controller's own object, taken when created
    Clip buttonSound;
    Clip unLockFail;

    // --- shop --------------------------------------------------------------------------------------
    dk::GameObject* _shopBlackPanel = nullptr; // the shop
    dk::GameObject* _shopDiaTap = nullptr;
    dk::GameObject* _shopCoinTap = nullptr;
    dk::GameObject* _shopUpgradeTap = nullptr;
    dk::Image* DiaTapbt = nullptr; // tab buttons
    dk::Image* CoinTapbt = nullptr;
    dk::Image* UpTapbt = nullptr;
    Sprite DiaTapImg1, DiaTapImg2; // unselected, selected
    Sprite CoinTapImg1, CoinTapImg2;
    Sprite UpTapImg1, UpTapImg2;
    dk::Image* BallsPrice = nullptr; // price pictures on the upgrades' buy buttons
    dk::Image* SizeupPrice = nullptr;
    dk::Image* BonusPrice = nullptr;
    Sprite price500, price1000, price2000, price3000, price5000, price8000, price10000, priceMax;
    Clip UpgradeSound;

    // --- daily reward, gift and event ------------------------------------------------------------
    std::array<dk::Image*, 6> _doubleText{}; // blink while the event runs
    dk::GameObject* _EventTimeImgs = nullptr;
    dk::GameObject* _EventDoubleImg = nullptr;
    dk::GameObject* rewardPanel = nullptr;    // the reward-code panel with the gift animation
    dk::GameObject* _EveryDayPanel = nullptr; // the daily-reward popup
    dk::GameObject* _GiftPanel = nullptr;     // shown when a due gift is received

    // --- shell -------------------------------------------------------------------------------------
    dk::GameObject* _QuitPopupPanel = nullptr;
    dk::GameObject* _GoogleSlidePanel = nullptr; // left side menu
    dk::GameObject* _OptionSlidePanel = nullptr; // right side menu
    dk::GameObject* _ReviewPanel = nullptr;
    dk::Image* _SoundOnOffImg = nullptr;
    dk::GameObject* _Bgm = nullptr;          // its audio source holds the menu music
    dk::GameObject* _SlideMultiBt = nullptr; // versus shortcut on the left side menu (image and button)
    Clip pupupOpenSound;                     // "Audio/10", loaded when created

    // --- versus (StageSelectManager_Versus.cpp) ----------------------------------------------------
    dk::GameObject* _MultiWaitingPanel = nullptr;
    dk::GameObject* _PlayerNamePanel = nullptr; // the versus tab's name field, where there is one
    dk::GameObject* _multiRewardBox = nullptr;

    // Names of the event sign's timed sequences.
    static constexpr const char* kBlinkIn = "EventDoubleBlink1";
    static constexpr const char* kBlinkOut = "EventDoubleBlink2";

    // Takes the audio source of its own object and loads pupupOpenSound.
    void Created() override;
    // The menu start: reports, front tab, shop prices, review prompt, music, event sign, daily popup.
    void FirstFrame() override;
    // The back key.
    void EveryFrame() override;

    // --- stage select ------------------------------------------------------------------------------
    void ShowStage_1_Popup();
    void ShowStage_2_Popup();
    void ShowStage_3_Popup();
    void ShowStage_4_Popup();
    void ShowStage_5_Popup();
    void ShowStage_6_Popup();
    void CloseChallengePopup();
    void OpenChallengStage();
    void SelectStartStageBt();
    void ChallengeWindowSwapBt();

    // --- shop --------------------------------------------------------------------------------------
    void ShopOpen(int tapKind); // 0 diamonds, 1 coins, 2 upgrades; any other value keeps the tab
    void ShopClose();
    void ShopDiaTap();
    void ShopCoinTap();
    void ShopUpgradeTap();
    void BuyDia_1();
    void BuyDia_2();
    void BuyDia_3();
    void BuyDia_4();
    void BuyDia_5();
    void BuyDia_6();
    void BuyCoin_1();
    void BuyCoin_2();
    void BuyCoin_3();
    void BuyCoin_4();
    void BuyCoin_5();
    void BuyCoin_6();
    void BuyUpBalls();
    void BuyUpSize();
    void BuyUpBonus();
    void GoShopNoBt();

    // --- daily reward, gift and event ------------------------------------------------------------
    void EveryDayOkBt();
    void RewardButton();
    void RewardGiftBt();
    // The reward-code answer brought diamonds: shows rewardPanel (called by the host bridge).
    void ShowRewardPanel();
    // The gift button: a due gift is received (the receipt is stamped and saved; it grants nothing).
    void GiftBt();
    // The event sign fading in and out, 0.2 of opacity every 0.05 s; each starts the other at its end.
    dk::Sequence EventDoubleBlink1();
    dk::Sequence EventDoubleBlink2();

    // --- shell -------------------------------------------------------------------------------------
    void QuitPopupAppear();
    void QuitPopupNo();
    void AppQuit();
    void GoogleSlideAppear();
    void GoogleSlideDisAppear();
    void OptionSlideAppear();
    void OptionSlideDisAppear();
    void YoutubeButton();
    void FacebookButton();
    void GoogleLogIn();
    void AchieveView();
    void LeaderBoardView();
    void MoreGameCall();
    void ShareButton();
    void ReviewButton();
    void HelpButton();
    void GdprButton();
    void ReviewPopupOk();
    void ReviewPopupNo();
    void SoundOnOff();

    // --- versus (StageSelectManager_Versus.cpp) ----------------------------------------------------
    void MultiWindowSwapBt();
    void SlideMultiPlay();
    void Multi_1_Stage();
    void Multi_2_Stage();
    void Multi_3_Stage();
    void Multi_4_Stage();
    void Multi_5_Stage();
    void Multi_6_Stage();
    void MultiAIModeStart();
    void MultiCancelBt();
    void WaitingRoomShow(const std::string& str); // str is ignored

private:
    // --- stage select ------------------------------------------------------------------------------
    void ShowStagePopup(int stageKind);
    // Runs ImageSetting on the buttons of stages firstKind to lastKind.
    void RefreshStageButtons(int firstKind, int lastKind);
    void BallNumCheck();

    // --- shop --------------------------------------------------------------------------------------
    void SelectShopTab(dk::GameObject* chosen);
    void BuyDia(int pack);
    void BuyCoin(int pack);
    void BuyUpgrade(int kind);
    void ShopPriceInit();
    Sprite PriceSprite(int32_t amount) const;

    // --- shell -------------------------------------------------------------------------------------
    void AchieveAndLeaderBoardCheck();
    void ChooseFrontTab();
    void ReviewPromptOrRestart();
    void ShowDailyPopupWhenDue();
    // Today is after the date of the last daily-reward claim.
    bool DailyRewardDue() const;
    // Hides the event signs once the event is over.
    void FollowEventTime();
    void BackKey();
    // Closes every open panel of the list with its own handler; returns whether any was open.
    enum class CloseSet { Shop, SideMenu, BackKey };
    bool CloseOpenPanels(CloseSet set);
    void SendHostMessage(int msgKind, int num1);
    Clip MenuMusic() const;

    // --- versus ------------------------------------------------------------------------------------
    void MultiRestartCheck();
    void PlayerNamePanelClose(); // keeps the name as it was; the tab asks again while none is chosen
    void MultiStageEnter(int stageKind);
    friend void RegisterStageSelectVersusOperations(dk::OperationRegistry& registry);

    // Plays a clip on the controller's audio source while sound is on.
    void Play(const Clip& clip);
    hDataManager& Data() const;
};

// Registers every operation of the main menu's behaviour types.
void RegisterMenuOperations(dk::OperationRegistry& registry);
