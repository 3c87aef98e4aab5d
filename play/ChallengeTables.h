#pragma once

#include <array>
#include <cstdint>

// The constant tables of a challenge run: the level table, the rim speed steps, the coin rate and
// bonus of the upgrade, the coin credit of a run and the continue prices. All arithmetic on the
// multipliers is single precision, as the game has always computed it (1.05f * 100 truncates to 104).
namespace challenge {

struct LevelRow {
    int32_t purposeScore; // target score for the whole run, reached by the end of the level
    float leftTime;       // seconds on the level clock
};

// Levels 1 to 6; from level 7 on the target grows by kLaterTargetStep and the clock stays at kLaterTime.
inline constexpr std::array<LevelRow, 6> kLevels = {
    {{30, 40.0f}, {65, 35.0f}, {120, 30.0f}, {160, 25.0f}, {220, 20.0f}, {280, 20.0f}}};
inline constexpr int32_t kLaterTargetStep = 60;
inline constexpr float kLaterTime = 20.0f; // seconds

inline constexpr float kFirstRimSpeed = 0.4f;
inline constexpr float kRimSpeedStep = 1.03f; // multiplier per level
inline constexpr float kMaxRimSpeed = 0.8f;

// Coins per goal for stages 1..6.
inline constexpr std::array<int32_t, 6> kCoinRate = {2, 3, 4, 5, 7, 10};
// Coin multiplier by bonus-coin upgrade level 0..5, and the bonus fraction the result shows (one less).
inline constexpr std::array<float, 6> kBonusPercent = {1.0f, 1.05f, 1.07f, 1.1f, 1.13f, 1.15f};
inline constexpr std::array<float, 6> kBonusFraction = {0.0f, 0.05f, 0.07f, 0.1f, 0.13f, 0.15f};

// Diamonds for continue number 1, 2, 3 and 4 or more of a run.
inline constexpr std::array<int32_t, 4> kContinuePrice = {400, 600, 800, 1000};
inline constexpr float kContinueSeconds = 11.0f; // on the clock after a paid continue

// The row of levels 1..6, or null for any other level.
const LevelRow* LevelOf(int level);

// The rim speed of the next level: times kRimSpeedStep, capped at kMaxRimSpeed.
float NextRimSpeed(float rimSpeed);

// Coins per goal of a stage kind; 0 outside 1..6.
int32_t CoinRate(int stageKind);
// Whether the bonus level is 0..5, with its multiplier or fraction in `out`.
bool BonusPercentOf(int bonusLevel, float& out);
bool BonusFractionOf(int bonusLevel, float& out);

// truncate(multiplier * (goals * rate)), the product of goals and rate taken in single precision.
// Used both for the credit (with the multiplier) and for the bonus shown on the result (with the fraction).
int64_t ScaledCoins(int64_t goalCount, int32_t rate, float multiplier);

// The coins a run of goalCount goals in stageKind earns at the given multiplier; 0 outside stages 1..6.
int64_t CoinCredit(int64_t goalCount, int stageKind, float bonusPercent);

// The price of continue number `count` of a run; 0 when no continue is possible (count 0 or less).
int32_t ContinuePrice(int count);

// Targets as the result screen shows them: the one of `level` (after a fail) and the one of the level
// after it (after a success). Both agree with the level table.
int32_t TargetOfLevel(int level);
int32_t TargetAfterLevel(int level);

} // namespace challenge
