/*
 * Binds the menu's behaviour methods to text names, so that a caller holding just a type name and
 * an operation name can reach them. Each entry joins those two strings to a member function. The
 * compiler checks the function but not the strings: renaming a method leaves its string unchanged,
 * and changing a string cuts off callers that still use the old one. The controller's versus
 * methods, such as MultiWindowSwapBt, are not added here; the controller's header declares
 * RegisterStageSelectVersusOperations as a friend.
 */
#include "menu/ChallengeOpenBg.h"
#include "menu/ChallengeStartBg.h"
#include "menu/SideSlide.h"
#include "menu/StageSelectManager.h"
#include "menu/Stage_highScore.h"
#include "menu/UpgradeLvIcon.h"
#include "menu/buttomImgChange.h"
#include "platform/engine/Operations.h"

void RegisterMenuOperations(dk::OperationRegistry& registry) {
    using M = StageSelectManager;
    // Type name shared by the controller's entries; it has to stay in step with M, since nothing
    // ties the two together.
    const char* menu = "StageSelectManager";
    // Stage select.
    registry.Add<M>(menu, "ShowStage_1_Popup", &M::ShowStage_1_Popup);
    // These methods take no argument, so the stage number is part of the name. A seventh stage
    // would need its own method and entry here as well as a row in kStages.
    registry.Add<M>(menu, "ShowStage_2_Popup", &M::ShowStage_2_Popup);
    registry.Add<M>(menu, "ShowStage_3_Popup", &M::ShowStage_3_Popup);
    registry.Add<M>(menu, "ShowStage_4_Popup", &M::ShowStage_4_Popup);
    registry.Add<M>(menu, "ShowStage_5_Popup", &M::ShowStage_5_Popup);
    registry.Add<M>(menu, "ShowStage_6_Popup", &M::ShowStage_6_Popup);
    registry.Add<M>(menu, "CloseChallengePopup", &M::CloseChallengePopup);
    // The text is the key letter for letter, so callers must use this exact spelling.
    registry.Add<M>(menu, "OpenChallengStage", &M::OpenChallengStage);
    registry.Add<M>(menu, "SelectStartStageBt", &M::SelectStartStageBt);
    registry.Add<M>(menu, "ChallengeWindowSwapBt", &M::ChallengeWindowSwapBt);
    // Shop.
    registry.Add<M>(menu, "ShopOpen", &M::ShopOpen);
    // ShopOpen, just above, is the one controller entry here that takes an argument, the tab
    // number; the others take none.
    registry.Add<M>(menu, "ShopClose", &M::ShopClose);
    registry.Add<M>(menu, "ShopDiaTap", &M::ShopDiaTap);
    registry.Add<M>(menu, "ShopCoinTap", &M::ShopCoinTap);
    registry.Add<M>(menu, "ShopUpgradeTap", &M::ShopUpgradeTap);
    registry.Add<M>(menu, "BuyDia_1", &M::BuyDia_1);
    registry.Add<M>(menu, "BuyDia_2", &M::BuyDia_2);
    registry.Add<M>(menu, "BuyDia_3", &M::BuyDia_3);
    registry.Add<M>(menu, "BuyDia_4", &M::BuyDia_4);
    registry.Add<M>(menu, "BuyDia_5", &M::BuyDia_5);
    registry.Add<M>(menu, "BuyDia_6", &M::BuyDia_6);
    // Entry n stands for kCoinPacks[n - 1]: BuyCoin_3 is the pack that gives 44000 coins for 800
    // diamonds.
    registry.Add<M>(menu, "BuyCoin_1", &M::BuyCoin_1);
    registry.Add<M>(menu, "BuyCoin_2", &M::BuyCoin_2);
    registry.Add<M>(menu, "BuyCoin_3", &M::BuyCoin_3);
    registry.Add<M>(menu, "BuyCoin_4", &M::BuyCoin_4);
    registry.Add<M>(menu, "BuyCoin_5", &M::BuyCoin_5);
    registry.Add<M>(menu, "BuyCoin_6", &M::BuyCoin_6);
    // Upgrades are sold one level at a time, so a single entry per upgrade is enough; the current
    // level picks the price. Going from ball level 1 to 2 costs prices[1], which is 2000.
    registry.Add<M>(menu, "BuyUpBalls", &M::BuyUpBalls);
    registry.Add<M>(menu, "BuyUpSize", &M::BuyUpSize);
    registry.Add<M>(menu, "BuyUpBonus", &M::BuyUpBonus);
    registry.Add<M>(menu, "GoShopNoBt", &M::GoShopNoBt);
    // Daily reward, gift and event.
    registry.Add<M>(menu, "EveryDayOkBt", &M::EveryDayOkBt);
    registry.Add<M>(menu, "RewardButton", &M::RewardButton);
    registry.Add<M>(menu, "RewardGiftBt", &M::RewardGiftBt);
    // Called by the host bridge rather than by a menu button, so this name is also relied on
    // outside the menu.
    registry.Add<M>(menu, "ShowRewardPanel", &M::ShowRewardPanel);
    registry.Add<M>(menu, "GiftBt", &M::GiftBt);
    // Shell.
    registry.Add<M>(menu, "QuitPopupAppear", &M::QuitPopupAppear);
    registry.Add<M>(menu, "QuitPopupNo", &M::QuitPopupNo);
    registry.Add<M>(menu, "AppQuit", &M::AppQuit);
    // These four are the controller's side-menu operations. The sliding itself is bound further
    // down, under GoogleSlide and OptionSlide.
    registry.Add<M>(menu, "GoogleSlideAppear", &M::GoogleSlideAppear);
    registry.Add<M>(menu, "GoogleSlideDisAppear", &M::GoogleSlideDisAppear);
    registry.Add<M>(menu, "OptionSlideAppear", &M::OptionSlideAppear);
    registry.Add<M>(menu, "OptionSlideDisAppear", &M::OptionSlideDisAppear);
    registry.Add<M>(menu, "YoutubeButton", &M::YoutubeButton);
    registry.Add<M>(menu, "FacebookButton", &M::FacebookButton);
    registry.Add<M>(menu, "GoogleLogIn", &M::GoogleLogIn);
    registry.Add<M>(menu, "AchieveView", &M::AchieveView);
    registry.Add<M>(menu, "LeaderBoardView", &M::LeaderBoardView);
    registry.Add<M>(menu, "MoreGameCall", &M::MoreGameCall);
    registry.Add<M>(menu, "ShareButton", &M::ShareButton);
    registry.Add<M>(menu, "ReviewButton", &M::ReviewButton);
    registry.Add<M>(menu, "HelpButton", &M::HelpButton);
    registry.Add<M>(menu, "GdprButton", &M::GdprButton);
    registry.Add<M>(menu, "ReviewPopupOk", &M::ReviewPopupOk);
    registry.Add<M>(menu, "ReviewPopupNo", &M::ReviewPopupNo);
    registry.Add<M>(menu, "SoundOnOff", &M::SoundOnOff);

    // The small behaviours.
    registry.Add<buttomImgChange>("buttomImgChange", "ButtonImageSet", &buttomImgChange::ButtonImageSet);
    // The six stage types share the operation name ImageSetting, so the type name alone tells the
    // stages apart.
    registry.Add<Stage_one_highScore>("Stage_one_highScore", "ImageSetting",
                                      &Stage_one_highScore::ImageSetting);
    registry.Add<Stage_two_highScore>("Stage_two_highScore", "ImageSetting",
                                      &Stage_two_highScore::ImageSetting);
    registry.Add<Stage_three_highScore>("Stage_three_highScore", "ImageSetting",
                                        &Stage_three_highScore::ImageSetting);
    registry.Add<Stage_four_highScore>("Stage_four_highScore", "ImageSetting",
                                       &Stage_four_highScore::ImageSetting);
    registry.Add<Stage_five_highScore>("Stage_five_highScore", "ImageSetting",
                                       &Stage_five_highScore::ImageSetting);
    registry.Add<Stage_six_highScore>("Stage_six_highScore", "ImageSetting",
                                      &Stage_six_highScore::ImageSetting);
    // Both popup views answer to SetPopup: ChallengeStartBg is the start view, ChallengeOpenBg the
    // unlock view.
    registry.Add<ChallengeStartBg>("ChallengeStartBg", "SetPopup", &ChallengeStartBg::SetPopup);
    registry.Add<ChallengeOpenBg>("ChallengeOpenBg", "SetPopup", &ChallengeOpenBg::SetPopup);
    registry.Add<BallsLvIcon>("BallsLvIcon", "TransImage", &BallsLvIcon::TransImage);
    registry.Add<SizeUpLvIcon>("SizeUpLvIcon", "TransImage", &SizeUpLvIcon::TransImage);
    registry.Add<BonusLvIcon>("BonusLvIcon", "TransImage", &BonusLvIcon::TransImage);
    // SlideAppear and SlideDisAppear are inherited, so these pointers have SideSlide's member
    // type. The explicit template argument is what names the concrete menu.
    registry.Add<GoogleSlide>("GoogleSlide", "SlideAppear", &GoogleSlide::SlideAppear);
    registry.Add<GoogleSlide>("GoogleSlide", "SlideDisAppear", &GoogleSlide::SlideDisAppear);
    registry.Add<OptionSlide>("OptionSlide", "SlideAppear", &OptionSlide::SlideAppear);
    registry.Add<OptionSlide>("OptionSlide", "SlideDisAppear", &OptionSlide::SlideDisAppear);
}
