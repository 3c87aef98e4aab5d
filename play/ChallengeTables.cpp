/*
 * Answers questions about levels, rim speed, coins and prices from constant tables, with no state
 * of its own. Look-ups go through two bounds-checked helpers that give null outside the table, and
 * each caller turns that null into its own fallback: null again, 0, false or a formula.
 */
#include "play/ChallengeTables.h"

#include <cmath>

namespace challenge {

namespace {
// Number 1 is the first entry, so 0 and negative numbers give null.
template <class T, size_t N> const T* ByOneBased(const std::array<T, N>& table, int number) {
    return number >= 1 && number <= static_cast<int>(N) ? &table[static_cast<size_t>(number - 1)] : nullptr;
}
template <class T, size_t N> const T* ByZeroBased(const std::array<T, N>& table, int index) {
    return index >= 0 && index < static_cast<int>(N) ? &table[static_cast<size_t>(index)] : nullptr;
}
} // namespace

const LevelRow* LevelOf(int level) {
    return ByOneBased(kLevels, level);
}

// The speed grows by a factor per call and stays at the cap once it gets there.
float NextRimSpeed(float rimSpeed) {
    if (rimSpeed >= kMaxRimSpeed)
        return kMaxRimSpeed;
    const float next = rimSpeed * kRimSpeedStep;
    return next >= kMaxRimSpeed ? kMaxRimSpeed : next;
}

int32_t CoinRate(int stageKind) {
    const int32_t* rate = ByOneBased(kCoinRate, stageKind);
    return rate ? *rate : 0;
}

// On an unknown level the result is false and `out` keeps the caller's value.
bool BonusPercentOf(int bonusLevel, float& out) {
    const float* value = ByZeroBased(kBonusPercent, bonusLevel);
    if (value)
        out = *value;
    return value != nullptr;
}

bool BonusFractionOf(int bonusLevel, float& out) {
    const float* value = ByZeroBased(kBonusFraction, bonusLevel);
    if (value)
        out = *value;
    return value != nullptr;
}

int64_t ScaledCoins(int64_t goalCount, int32_t rate, float multiplier) {
    // 64-bit product: a goal count near the int limit must not wrap before it is scaled.
    const float coins = static_cast<float>(goalCount * rate);
    // Fractions are cut toward zero: 7 goals at rate 3 and multiplier 1.5 make 31.5, so 31.
    return static_cast<int64_t>(std::trunc(multiplier * coins));
}

int64_t CoinCredit(int64_t goalCount, int stageKind, float bonusPercent) {
    const int32_t rate = CoinRate(stageKind);
    return rate == 0 ? 0 : ScaledCoins(goalCount, rate, bonusPercent);
}

int32_t ContinuePrice(int count) {
    if (count <= 0)
        return 0;
    // Counts past the end of the table keep paying its last price.
    const size_t index = count >= static_cast<int>(kContinuePrice.size()) ? kContinuePrice.size() - 1
                                                                          : static_cast<size_t>(count - 1);
    return kContinuePrice[index];
}

int32_t TargetOfLevel(int level) {
    if (const LevelRow* row = LevelOf(level))
        return row->purposeScore;
    return kLaterTargetStep * level - 80;
}

int32_t TargetAfterLevel(int level) {
    // Rows start at level 1, so index `level` is already the next level's row: level 1 reads
    // kLevels[1], which belongs to level 2.
    if (level >= 1 && level <= 5)
        return kLevels[static_cast<size_t>(level)].purposeScore;
    return kLaterTargetStep * level - 20;
}

} // namespace challenge
