// The constant tables of a run: coin credit in single precision, bonus multipliers, continue prices
// and the targets the result screen derives from the level.

#include "play/ChallengeTables.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

TEST(ChallengeTables, CoinCreditTruncatesTheSinglePrecisionProduct) {
    struct Case {
        int64_t goals;
        int stage;
        int bonusLevel;
        int64_t coins;
    };
    const Case cases[] = {
        {50, 1, 1, 104},                 // 1.05f * 100 lies just below 105
        {12, 3, 2, 51},                  // truncate(1.07 * 48)
        {0, 6, 5, 0},    {20, 2, 1, 62}, // 1.05f * 60 = 62.999996
        {10, 6, 5, 115},                 // 1.15f * 100 rounds up to exactly 115
        {7, 5, 0, 49},                   // no upgrade: goals times rate
        {20, 4, 3, 110},                 // 1.1f * 100 = 110.00000
        {3, 0, 1, 0},                    // no stage chosen: nothing
        {3, 7, 1, 0},
    };
    for (const Case& c : cases) {
        float bonus = 0.0f;
        ASSERT_TRUE(challenge::BonusPercentOf(c.bonusLevel, bonus));
        EXPECT_EQ(challenge::CoinCredit(c.goals, c.stage, bonus), c.coins)
            << c.goals << " goals, stage " << c.stage << ", bonus level " << c.bonusLevel;
    }
}

TEST(ChallengeTables, ACountNearTheIntLimitIsScaledWithoutWrapping) {
    EXPECT_GT(challenge::CoinCredit(INT_MAX, 6, 1.0f), static_cast<int64_t>(INT_MAX));
}

TEST(ChallengeTables, BonusLevelsOutsideTheTableGiveNoMultiplier) {
    for (int level : {-1, 6, 100}) {
        float bonus = 0.0f;
        EXPECT_FALSE(challenge::BonusPercentOf(level, bonus));
        EXPECT_FALSE(challenge::BonusFractionOf(level, bonus));
        EXPECT_EQ(bonus, 0.0f);
    }
    // The fraction shown is the multiplier less one.
    for (int level = 0; level <= 5; ++level) {
        float multiplier = 0.0f;
        float fraction = 0.0f;
        ASSERT_TRUE(challenge::BonusPercentOf(level, multiplier));
        ASSERT_TRUE(challenge::BonusFractionOf(level, fraction));
        EXPECT_NEAR(multiplier - 1.0f, fraction, 1e-6f);
    }
}

TEST(ChallengeTables, ContinuePriceRisesToAThousand) {
    const std::pair<int, int32_t> cases[] = {{-3, 0},  {0, 0},    {1, 400},  {2, 600},
                                             {3, 800}, {4, 1000}, {5, 1000}, {99, 1000}};
    for (const auto& [count, price] : cases)
        EXPECT_EQ(challenge::ContinuePrice(count), price) << "continue " << count;
}

TEST(ChallengeTables, ResultTargetsAgreeWithTheLevelTable) {
    int32_t target = 0;
    for (int level = 1; level <= 30; ++level) {
        const challenge::LevelRow* row = challenge::LevelOf(level);
        target = row ? row->purposeScore : target + challenge::kLaterTargetStep;
        EXPECT_EQ(challenge::TargetOfLevel(level), target) << "level " << level;
        if (level > 1) {
            EXPECT_EQ(challenge::TargetAfterLevel(level - 1), target) << "after level " << level - 1;
        }
    }
}

} // namespace
