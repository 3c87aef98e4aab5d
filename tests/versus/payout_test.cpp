// What a finished versus match pays and what the result panel writes, over stage x outcome x bonus
// level x double-coin event, in the real versus scene: the panel's labels and the coins the payout
// adds. The expected amounts are the game's published table, written out here on their own.

#include "platform/ui/RectTransform.h"
#include "tests/versus/VersusFixture.h"
#include "versus/MultiManager.h"
#include "versus/MultiPayout.h"

#include <array>
#include <gtest/gtest.h>

namespace {

using versustest::Game;

// One stage of the table. The prize is twice the stake, and the event doubles both the prize and
// the bonus. Labels are kept as text next to the amounts, so the test compares the panel with
// fixed strings and does not repeat the game's formatting.
struct StageRow {
    int64_t stake;
    int64_t prize, prizeEvent;
    // Indexed by bonus level minus one. Levels 1 to 5 add 5, 7, 10, 13 and 15 percent of the
    // prize, so stage 1 adds 50 to 150 to its 1,000.
    std::array<int64_t, 5> bonus, bonusEvent;
    const char* drawLabel;
    const char* prizeLabel;
    const char* prizeEventLabel;
};

// The published stakes and payouts, stage 1 to 6.
// clang-format off
constexpr std::array<StageRow, 6> kTable = {{
    {500, 1000, 2000, {50, 70, 100, 130, 150}, {100, 140, 200, 260, 300}, "500", "1,000", "2,000"},
    {1000, 2000, 4000, {100, 140, 200, 260, 300}, {200, 280, 400, 520, 600}, "1,000", "2,000", "4,000"},
    {5000, 10000, 20000, {500, 700, 1000, 1300, 1500}, {1000, 1400, 2000, 2600, 3000},
     "5,000", "10,000", "20,000"},
    {50000, 100000, 200000, {5000, 7000, 10000, 13000, 15000}, {10000, 14000, 20000, 26000, 30000},
     "50,000", "100,000", "200,000"},
    {500000, 1000000, 2000000, {50000, 70000, 100000, 130000, 150000},
     {100000, 140000, 200000, 260000, 300000}, "500,000", "1,000,000", "2,000,000"},
    {5000000, 10000000, 20000000, {500000, 700000, 1000000, 1300000, 1500000},
     {1000000, 1400000, 2000000, 2600000, 3000000}, "5000,000", "10,000,000", "20,000,000"},
}};
// clang-format on

enum class Outcome { Loss, Draw, Win };
// Used only in failure messages, to tell which case broke.
const char* Name(Outcome o) {
    return o == Outcome::Loss ? "loss" : o == Outcome::Draw ? "draw" : "win";
}

// What one case should produce: the coins added, and the two labels on the result panel.
struct Expected {
    int64_t coins;
    std::string coinLabel;
    std::string bonusLabel; // "" keeps the label as it was
};

// Works out a case from the table alone, without calling the game's payout code, so an error there
// cannot repeat itself here. The stage must be 1 to 6, because it is used as an index without a
// check.
Expected ExpectedFor(int stage, Outcome outcome, int bonusLevel, bool event) {
    const StageRow& row = kTable[static_cast<size_t>(stage - 1)];
    switch (outcome) {
    case Outcome::Loss:
        return {0, "0", "+0"};
    // A draw hands back the stake and nothing more; neither the bonus level nor the event changes
    // it.
    case Outcome::Draw:
        return {row.stake, row.drawLabel, "+0"};
    case Outcome::Win:
        break;
    }
    const int64_t prize = event ? row.prizeEvent : row.prize;
    // Levels outside 1 to 5 have no entry in the row and add nothing, so a win at level 6 pays the
    // bare prize.
    const int64_t bonus = bonusLevel >= 1 && bonusLevel <= 5
                              ? (event ? row.bonusEvent : row.bonus)[static_cast<size_t>(bonusLevel - 1)]
                              : 0;
    // The bonus is written without separators, so stage 4 at level 5 during the event reads
    // "+30000". Above level 5 the empty string tells the caller that the panel leaves its label
    // alone.
    std::string bonusLabel = bonusLevel == 0 ? "+0" : bonusLevel <= 5 ? "+" + std::to_string(bonus) : "";
    return {prize + bonus, event ? row.prizeEventLabel : row.prizeLabel, bonusLabel};
}

// One versus scene at its result, refilled for every case: the panel fills itself each time it is
// shown, and the payout reads the same scores.
class ResultTable : public ::testing::Test {
protected:
    // The scene must be loaded before its manager can be found. ResultSet then brings up the
    // result, and two frames let it settle before the first case.
    ResultTable()
        : game({1, [](hDataManager& data) {
                    versustest::SeasonedPlayer(data);
                    versustest::MatchOf(1, true)(data);
                }}) {
        game.LoadMulti();
        game.Find<MultiManager>()->ResultSet();
        game.Frames(2);
    }

    // Puts one case into the running scene. All values have to be in place before the panel is
    // switched on, since that is when it reads them.
    void Show(int stage, Outcome outcome, int bonusLevel, bool event) {
        hDataManager& data = game.Data();
        data.iStageKind = stage;
        data.iBonusCoinUP = bonusLevel;
        data.bIsEventTime = event;
        data.iEnemyScore = 40;
        // The opponent stays at 40 and the player gets 38, 40 or 43, which makes the loss, the
        // draw and the win.
        game.Find<GoalInCheck>()->Score = outcome == Outcome::Loss ? 38 : outcome == Outcome::Draw ? 40 : 43;
        dk::GameObject* panel = game.Object("ResultPanel_m");
        // The panel is already showing from the case before, so it is switched off first;
        // otherwise switching it on would be no change and it would not refill.
        panel->SetActive(false);
        panel->SetActive(true);
    }

    Game game;
};

// Covers 6 stages, 3 outcomes, 7 levels and both event states, 252 cases in one scene. Level 0
// stands for no upgrade and level 6 lies one past the table.
TEST_F(ResultTable, EveryStageOutcomeBonusLevelAndEvent) {
    for (int stage = 1; stage <= 6; ++stage)
        for (Outcome outcome : {Outcome::Loss, Outcome::Draw, Outcome::Win})
            for (int level = 0; level <= 6; ++level)
                for (bool event : {false, true}) {
                    SCOPED_TRACE(::testing::Message() << "stage " << stage << ' ' << Name(outcome)
                                                      << " bonus level " << level << (event ? " event" : ""));
                    // A marker the game would never write. If it is still there after the panel
                    // refills, the label was really left alone, as level 6 requires on a win.
                    game.Object("getBonusText")->GetComponent<dk::Text>()->text = "kept";
                    Show(stage, outcome, level, event);
                    const Expected expected = ExpectedFor(stage, outcome, level, event);
                    EXPECT_EQ(game.TextOf("GetCoinText"), expected.coinLabel);
                    EXPECT_EQ(game.TextOf("getBonusText"),
                              expected.bonusLabel.empty() ? "kept" : expected.bonusLabel);

                    // Coins pile up from case to case, so each payout is measured as the
                    // difference from the amount just before it.
                    const int64_t before = game.Data().iCoin;
                    // Called directly and not through the leave button, which would also leave the
                    // scene the next case needs.
                    game.Find<MultiManager>()->GetBettingMoney();
                    EXPECT_EQ(game.Data().iCoin - before, expected.coins);
                }
}

TEST_F(ResultTable, BadgesGoToTheWinner) {
    const struct {
        Outcome outcome;
        const char* mine;
        const char* theirs;
    } cases[] = {
        {Outcome::Win, "UI/2_result/result_multi_win", "UI/2_result/result_multi_score"},
        {Outcome::Loss, "UI/2_result/result_multi_score", "UI/2_result/result_multi_win"},
    };
    // The order matters: the loss comes last and leaves the opponent with the win badge, which the
    // draw below must then find unchanged.
    for (const auto& c : cases) {
        Show(1, c.outcome, 0, false);
        EXPECT_EQ(game.PictureOf("myScoreWin"), c.mine) << Name(c.outcome);
        EXPECT_EQ(game.PictureOf("oppScoreWin"), c.theirs) << Name(c.outcome);
    }
    // A draw gives the player the score badge and leaves the opponent's as it was.
    Show(1, Outcome::Draw, 0, false);
    EXPECT_EQ(game.PictureOf("myScoreWin"), "UI/2_result/result_multi_score");
    EXPECT_EQ(game.PictureOf("oppScoreWin"), "UI/2_result/result_multi_win");
    const dk::Image* badge = game.Object("myScoreWin")->GetComponent<dk::Image>();
    EXPECT_EQ(badge->rectTransform()->sizeDelta, glm::vec2(badge->sprite->width, badge->sprite->height))
        << "a badge takes its picture's own size";
}

// The amounts also hold as plain rules: the code's table is the published one.
TEST(PayoutTable, MatchesThePublishedAmounts) {
    // Asks the payout function itself, without a scene, so a level of -1 can be tried as well;
    // like level 6 it must pay no bonus.
    for (int stage = 1; stage <= 6; ++stage)
        for (Outcome outcome : {Outcome::Loss, Outcome::Draw, Outcome::Win})
            for (int level = -1; level <= 6; ++level)
                for (bool event : {false, true}) {
                    // The test's own outcome is translated by hand, so the two enums need not list
                    // their values in the same order.
                    const MultiOutcome o = outcome == Outcome::Loss   ? MultiOutcome::Loss
                                           : outcome == Outcome::Draw ? MultiOutcome::Draw
                                                                      : MultiOutcome::Win;
                    const int64_t expected = ExpectedFor(stage, outcome, level, event).coins;
                    EXPECT_EQ(MultiPayFor(stage, o, level, event).Total(), expected)
                        << "stage " << stage << ' ' << Name(outcome) << " level " << level << " event "
                        << event;
                }
    // Stages outside 1 to 6 pay nothing, even for a win with a bonus level during the event. They
    // are checked against 0 directly because the expected table has no row for them.
    for (int stage : {0, 7, -1})
        EXPECT_EQ(MultiPayFor(stage, MultiOutcome::Win, 3, true).Total(), 0) << stage;
    // The player's score is the first argument; one point either way decides the match.
    EXPECT_EQ(MultiOutcomeOf(5, 4), MultiOutcome::Win);
    EXPECT_EQ(MultiOutcomeOf(4, 4), MultiOutcome::Draw);
    EXPECT_EQ(MultiOutcomeOf(3, 4), MultiOutcome::Loss);
}

// The published examples through the leave button, which pays, tells the host and returns to the menu.
TEST(Payout, LeavingPaysAndSaves) {
    // The whole way out of a match, in a new game for each row, since leaving ends the scene.
    struct Case {
        int stage;
        int bonusLevel;
        bool event;
        int myScore, enemyScore;
        int64_t paid;
        const char* coinLabel;
        const char* bonusLabel;
    };
    // The second row adds both parts of an event win: 200,000 and a bonus of 30,000 make 230,000.
    // The fourth is a draw during the event at level 3 and still returns just the stake of
    // 5,000,000.
    const Case cases[] = {
        {1, 0, false, 10, 8, 1000, "1,000", "+0"},
        {4, 5, true, 10, 8, 230000, "200,000", "+30000"},
        {6, 1, false, 10, 8, 10500000, "10,000,000", "+500000"},
        {6, 3, true, 12, 12, 5000000, "5000,000", "+0"},
        {2, 2, false, 4, 9, 0, "0", "+0"},
    };
    for (const Case& c : cases) {
        Game game({1, [&](hDataManager& data) {
                       versustest::SeasonedPlayer(data);
                       versustest::MatchOf(c.stage, true)(data);
                       data.iBonusCoinUP = c.bonusLevel;
                       data.bIsEventTime = c.event;
                   }});
        game.LoadMulti();
        // Taken after the scene has loaded, so only what the result pays is counted.
        const int64_t before = game.Data().iCoin;
        // Both scores are set before ResultSet, because the panel fills itself from them when it
        // is shown.
        game.Find<GoalInCheck>()->Score = c.myScore;
        game.Data().iEnemyScore = c.enemyScore;
        game.Find<MultiManager>()->ResultSet();
        game.Frames(2);
        EXPECT_EQ(game.TextOf("GetCoinText"), c.coinLabel) << c.stage;
        EXPECT_EQ(game.TextOf("getBonusText"), c.bonusLabel) << c.stage;
        ASSERT_TRUE(game.Click("ResultExitBt"));
        EXPECT_EQ(game.Data().iCoin - before, c.paid) << c.stage;
        EXPECT_EQ(game.Saved()->iCoin, game.Data().iCoin) << "the prize is saved as it is paid";
        // The host hears of the leaving exactly once.
        EXPECT_EQ(game.Sent("506|0|0"), 1);
        // The result had stopped time, so leaving must set it going again and clear the popup flag
        // before the menu opens.
        EXPECT_FLOAT_EQ(game.TimeScale(), 1.0f);
        EXPECT_FALSE(game.Data().bIsPopup);
        // The menu takes over in the frame after the click, which is why the payout, the save and
        // the flags are checked before this frame runs.
        game.Frames(1);
        EXPECT_EQ(game.Scene(), scenes::kSceneMainMenuIndex);
    }
}

} // namespace
