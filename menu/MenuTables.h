#pragma once

// The main menu's constant tables: stages and their unlock prices, the shop's coin packs and
// upgrades, and the daily rewards.

#include "state/hDataManager.h"
#include "versus/ACHIEVE_KIND.h"

#include <array>
#include <cstdint>
#include <optional>

namespace menu_table {

struct Stage {
    int64_t price;            // coins to unlock it; 0 for stage 1, open from the start
    const char* priceLabel;   // shown literally, never formatted from the price
    const char* popupPicture; // the stage's picture in its popup
    int32_t hDataManager::*bestScore;
    std::optional<ACHIEVE_KIND> unlockAchievement; // reported when it is bought
};

inline constexpr std::array<Stage, 6> kStages = {{
    {0, "0", "UI/0_main/challenge_popup_st1", &hDataManager::iStageOneMaxScore, std::nullopt},
    {5000, "5,000", "UI/0_main/challenge_popup_st2", &hDataManager::iStageTwoMaxScore,
     achievement_2nd_Thema_open},
    {10000, "10,000", "UI/0_main/challenge_popup_st3", &hDataManager::iStageThreeMaxScore,
     achievement_3rd_Thema_open},
    {50000, "50,000", "UI/0_main/challenge_popup_st4", &hDataManager::iStageFourMaxScore,
     achievement_4st_Thema_open},
    {500000, "500,000", "UI/0_main/challenge_popup_st5", &hDataManager::iStageFiveMaxScore,
     achievement_5st_Thema_open},
    {5000000, "5,000,000", "UI/0_main/challenge_popup_st6", &hDataManager::iStageSixMaxScore,
     achievement_6st_Thema_open},
}};

// The stage 1..6, or null for any other number.
inline const Stage* FindStage(int stageKind) {
    return stageKind >= 1 && stageKind <= static_cast<int>(kStages.size()) ? &kStages[stageKind - 1]
                                                                           : nullptr;
}

// The six best scores added up as a 32-bit integer (wrapping, never undefined).
inline int32_t TotalBestScore(const hDataManager& data) {
    uint32_t total = 0;
    for (const Stage& stage : kStages)
        total += static_cast<uint32_t>(data.*stage.bestScore);
    return static_cast<int32_t>(total);
}

inline constexpr const char* kScoreButtonPicture = "UI/0_main/box_challenge_bt_socore";
inline constexpr const char* kUnlockButtonPicture = "UI/0_main/box_challenge_bt_unlock";

// The first level of every stage.
inline constexpr int32_t kFirstLevel = 1;
inline constexpr float kFirstLevelSeconds = 40.0f;
inline constexpr int32_t kFirstLevelTarget = 30;
inline constexpr float kFirstLevelRimSpeed = 0.4f;

// Coin packs, BuyCoin_1..6.
struct CoinPack {
    int32_t diamonds; // paid
    int64_t coins;    // received
};
inline constexpr std::array<CoinPack, 6> kCoinPacks = {{
    {200, 10000},
    {400, 20000},
    {800, 44000},
    {1000, 60000},
    {2000, 130000},
    {5000, 420000},
}};

// The three upgrades, one level at a time. prices[L] buys level L + 1; icons[L] shows level L
// (icons[maxLevel] is the maximum's icon). Price pictures are named by their amount (0 = the maximum).
struct Upgrade {
    int32_t hDataManager::*level;
    int maxLevel;
    std::array<int32_t, 5> prices;
    std::array<const char*, 6> icons;
};
inline constexpr Upgrade kBallUpgrade{&hDataManager::iBallNumUP,
                                      3,
                                      {1000, 2000, 8000},
                                      {"UI/3_shop/shop_up_ball_lv0", "UI/3_shop/shop_up_ball_lv1",
                                       "UI/3_shop/shop_up_ball_lv2", "UI/3_shop/shop_up_ball_max"}};
inline constexpr Upgrade kSizeUpgrade{&hDataManager::iRimSizeUP,
                                      3,
                                      {1000, 3000, 10000},
                                      {"UI/3_shop/shop_up_size_lv0", "UI/3_shop/shop_up_size_lv1",
                                       "UI/3_shop/shop_up_size_lv2", "UI/3_shop/shop_up_size_max"}};
inline constexpr Upgrade kBonusUpgrade{&hDataManager::iBonusCoinUP,
                                       5,
                                       {500, 1000, 3000, 5000, 10000},
                                       {"UI/3_shop/shop_up_coin_lv0", "UI/3_shop/shop_up_coin_lv1",
                                        "UI/3_shop/shop_up_coin_lv2", "UI/3_shop/shop_up_coin_lv3",
                                        "UI/3_shop/shop_up_coin_lv4", "UI/3_shop/shop_up_coin_max"}};

// A level inside the upgrade's table (0..maxLevel).
inline bool InTable(const Upgrade& upgrade, int level) {
    return level >= 0 && level <= upgrade.maxLevel;
}
// The amount on the price picture shown at that level; 0 at the maximum (the "max" picture).
inline int32_t PriceShownAt(const Upgrade& upgrade, int level) {
    return level < upgrade.maxLevel ? upgrade.prices[static_cast<size_t>(level)] : 0;
}

// Daily rewards by iEveryDay 1..7.
struct DailyReward {
    int64_t coins;
    int32_t diamonds;
};
inline constexpr std::array<DailyReward, 7> kDailyRewards = {{
    {500, 0},
    {700, 0},
    {0, 100},
    {800, 0},
    {1000, 0},
    {2000, 0},
    {0, 300},
}};
inline constexpr int kDaysInCycle = 7;

} // namespace menu_table
