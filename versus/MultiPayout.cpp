/*
 * Turns two scores into an outcome and looks up what it pays in a fixed table. The payment and the
 * label both find their row through MultiPayoutOf, which checks the stage number and shifts it to
 * an index. The amounts are checked against the stakes at build time, so changing one table alone
 * stops the build.
 */
#include "versus/MultiPayout.h"

#include "versus/MultiStake.h"

namespace {

// The table's rows follow the rules of the game: the draw is the stake, the prize twice it (four
// times in the event), and the bonus of levels 1..5 is 5, 7, 10, 13 and 15 percent of the prize paid.
constexpr bool PayoutFollowsStakes() {
    constexpr std::array<int64_t, 5> percent = {5, 7, 10, 13, 15};
    for (size_t i = 0; i < kMultiPayout.size(); ++i) {
        const MultiStagePayout& row = kMultiPayout[i];
        // The stakes keep index 0 unused, so row 0, stage 1, pairs with stake 1.
        const int64_t stake = kMultiStake[i + 1];
        if (row.draw != stake || row.prize != 2 * stake || row.prizeEvent != 4 * stake)
            return false;
        // Multiplying instead of dividing keeps the check exact: for stage 1, level 2, 70 * 100
        // equals 1000 * 7.
        for (size_t level = 0; level < percent.size(); ++level)
            if (row.bonus[level] * 100 != row.prize * percent[level] ||
                row.bonusEvent[level] * 100 != row.prizeEvent * percent[level])
                return false;
    }
    return true;
}
// The labels are not compared, so a changed amount needs its label changed by hand.
static_assert(PayoutFollowsStakes(), "a payout row breaks the stake rules");

} // namespace

MultiOutcome MultiOutcomeOf(int32_t myScore, int32_t enemyScore) {
    if (myScore > enemyScore)
        return MultiOutcome::Win;
    return myScore == enemyScore ? MultiOutcome::Draw : MultiOutcome::Loss;
}

const MultiStagePayout* MultiPayoutOf(int32_t stageKind) {
    if (stageKind < 1 || stageKind > static_cast<int32_t>(kMultiPayout.size()))
        return nullptr;
    return &kMultiPayout[static_cast<size_t>(stageKind - 1)];
}

MultiPay MultiPayFor(int32_t stageKind, MultiOutcome outcome, int32_t bonusLevel, bool eventTime) {
    MultiPay pay;
    const MultiStagePayout* row = MultiPayoutOf(stageKind);
    if (!row || outcome == MultiOutcome::Loss)
        return pay;
    if (outcome == MultiOutcome::Draw) {
        pay.coins = row->draw;
        return pay;
    }
    pay.coins = eventTime ? row->prizeEvent : row->prize;
    // Level 3 on stage 2 during the event reads index 2: 400 on top of 4000.
    if (bonusLevel >= 1 && bonusLevel <= static_cast<int32_t>(row->bonus.size()))
        pay.bonus = (eventTime ? row->bonusEvent : row->bonus)[static_cast<size_t>(bonusLevel - 1)];
    return pay;
}

std::string_view MultiPrizeLabel(int32_t stageKind, bool eventTime) {
    const MultiStagePayout* row = MultiPayoutOf(stageKind);
    if (!row)
        return {};
    return eventTime ? row->prizeEventLabel : row->prizeLabel;
}

bool CannotPayRematch(MultiOutcome outcome, int64_t coins, int32_t stageKind) {
    return outcome == MultiOutcome::Loss && coins < MultiStakeOf(stageKind);
}
