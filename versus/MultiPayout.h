#pragma once

// What a finished versus match pays, by stage 1..6: the stake back for a draw, the prize (twice the
// stake, four times during the double-coin event) for a win, and for a win a bonus by the bonus-coin
// upgrade level. The amounts and the labels the screens show are fixed data.

#include <array>
#include <cstdint>
#include <string_view>

enum class MultiOutcome { Loss, Draw, Win };

// The player's score against the opponent's.
MultiOutcome MultiOutcomeOf(int32_t myScore, int32_t enemyScore);

struct MultiStagePayout {
    int64_t draw;                      // coins, the stake back
    int64_t prize;                     // coins for a win
    int64_t prizeEvent;                // coins for a win during the double-coin event
    std::array<int64_t, 5> bonus;      // coins for a win, bonus levels 1..5
    std::array<int64_t, 5> bonusEvent; // the same during the event
    std::string_view drawLabel;        // the stake as the result panel writes it
    std::string_view prizeLabel;       // the prize as the waiting room and the result panel write it
    std::string_view prizeEventLabel;
};

// Index 0 is stage 1.
// clang-format off
inline constexpr std::array<MultiStagePayout, 6> kMultiPayout = {{
    {500, 1000, 2000, {50, 70, 100, 130, 150}, {100, 140, 200, 260, 300}, "500", "1,000", "2,000"},
    {1000, 2000, 4000, {100, 140, 200, 260, 300}, {200, 280, 400, 520, 600}, "1,000", "2,000", "4,000"},
    {5000, 10000, 20000, {500, 700, 1000, 1300, 1500}, {1000, 1400, 2000, 2600, 3000},
     "5,000", "10,000", "20,000"},
    {50000, 100000, 200000, {5000, 7000, 10000, 13000, 15000}, {10000, 14000, 20000, 26000, 30000},
     "50,000", "100,000", "200,000"},
    {500000, 1000000, 2000000, {50000, 70000, 100000, 130000, 150000},
     {100000, 140000, 200000, 260000, 300000}, "500,000", "1,000,000", "2,000,000"},
    // The stage-6 draw label is written "5000,000" on the result panel.
    {5000000, 10000000, 20000000, {500000, 700000, 1000000, 1300000, 1500000},
     {1000000, 1400000, 2000000, 2600000, 3000000}, "5000,000", "10,000,000", "20,000,000"},
}};
// clang-format on

// The row of a stage, or null outside 1..6.
const MultiStagePayout* MultiPayoutOf(int32_t stageKind);

// Coins a finished match pays: the draw or the prize, and the win bonus of levels 1..5 (other levels
// pay none). Nothing for a loss or a stage outside 1..6.
struct MultiPay {
    int64_t coins = 0;
    int64_t bonus = 0;
    int64_t Total() const { return coins + bonus; }
};
MultiPay MultiPayFor(int32_t stageKind, MultiOutcome outcome, int32_t bonusLevel, bool eventTime);

// The prize label of a stage (the event column during the event); empty outside 1..6.
std::string_view MultiPrizeLabel(int32_t stageKind, bool eventTime);

// A player who lost and has fewer coins than the stage's stake cannot pay a rematch.
bool CannotPayRematch(MultiOutcome outcome, int64_t coins, int32_t stageKind);
