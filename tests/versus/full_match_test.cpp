// A whole versus match against the computer through the console, as a player plays it: stage 1 from
// the menu with exactly the stake, the search falling back to the computer, 45 seconds of real flicks
// at the moving rim, the result panel, and the leave button paying by the table.

#include "tests/versus/VersusFixture.h"

#include <gtest/gtest.h>

namespace {

using versustest::Game;
using versustest::LinesWith;

TEST(VersusConsole, WholeMatchAgainstTheComputerWithRealThrows) {
    Game game({3, [](hDataManager& data) {
                   versustest::SeasonedPlayer(data);
                   data.iCoin = 500;
                   data.iMultiTotalCount = 2; // the beginner curve
                   data.iMultiPlayWinCount = 1;
               }});
    game.LoadMenu();
    std::string out = game.Console("click MultiWindowSwapBt\n"
                                   "click Multi_1_Stage\n"
                                   "seconds 11\n"
                                   "scene\n"
                                   "get iCoin\n"
                                   "get bIsAI\n");
    ASSERT_EQ(LinesWith(out, "scene=").at(0), "scene=5");
    EXPECT_EQ(LinesWith(out, "iCoin=").at(0), "iCoin=0") << "the stake, taken at the start";
    EXPECT_EQ(LinesWith(out, "bIsAI=").at(0), "bIsAI=True");

    ASSERT_TRUE(game.FramesUntil([&] { return game.Data().bTimeCountStart; }, 60 * 5));
    // Flick a resting ball at the rim every half second while the clock runs.
    int throws = 0;
    while (game.Data().fLeftTime > 1.0f) {
        if (const int ball = game.RestingBall()) {
            game.Console(game.FlickLine(ball) + "seconds 0.5\n");
            ++throws;
        } else {
            game.Console("seconds 0.2\n");
        }
    }
    const int goals = game.opponent->goals;
    EXPECT_GE(throws, 40);
    EXPECT_GE(game.PlayerScore(), 30) << "enough goals to set the rim moving";
    EXPECT_GE(goals, 10);
    EXPECT_GT(game.Data().iEnemyScore, 0);

    out = game.Console("seconds 3\n"
                       "active ResultPanel_m\n"
                       "time\n"
                       "get iMultiTotalCount\n"
                       "text myScore\n"
                       "text oppScore\n"
                       "text GetCoinText\n"
                       "text getBonusText\n"
                       "active RetryBt\n"
                       "active FindBt\n");
    EXPECT_EQ(LinesWith(out, "ResultPanel_m active=").at(0), "ResultPanel_m active=true");
    EXPECT_EQ(LinesWith(out, "iMultiTotalCount=").at(0), "iMultiTotalCount=3");
    EXPECT_EQ(LinesWith(out, "RetryBt active=").at(0), "RetryBt active=false");
    EXPECT_EQ(LinesWith(out, "FindBt active=").at(0), "FindBt active=true");
    const int mine = game.PlayerScore();
    const int theirs = game.Data().iEnemyScore;
    EXPECT_EQ(LinesWith(out, "myScore text=").at(0), "myScore text=" + std::to_string(mine));
    EXPECT_EQ(LinesWith(out, "oppScore text=").at(0), "oppScore text=" + std::to_string(theirs));
    EXPECT_EQ(game.opponent->goals, goals) << "every goal reported once, none after the clock";
    EXPECT_EQ(game.Saved()->iMultiTotalCount, 3) << "counted and saved when the panel opens";
    EXPECT_EQ(game.Saved()->iMultiPlayWinCount, mine > theirs ? 2 : 1);

    // Stage 1 without bonus or event: a win pays 1,000, a draw the 500 back, a loss nothing.
    const int64_t paid = mine > theirs ? 1000 : mine == theirs ? 500 : 0;
    const char* label = mine > theirs ? "1,000" : mine == theirs ? "500" : "0";
    EXPECT_EQ(LinesWith(out, "GetCoinText text=").at(0), std::string("GetCoinText text=") + label);
    EXPECT_EQ(LinesWith(out, "getBonusText text=").at(0), "getBonusText text=+0");

    // Showing the panel again counts nothing more.
    game.Object("ResultPanel_m")->SetActive(false);
    game.Object("ResultPanel_m")->SetActive(true);
    EXPECT_EQ(game.Data().iMultiTotalCount, 3);

    game.ForgetSent();
    out = game.Console("click ResultExitBt\n"
                       "frames 2\n"
                       "scene\n"
                       "get iCoin\n"
                       "sent\n");
    EXPECT_EQ(LinesWith(out, "scene=").at(0), "scene=3");
    EXPECT_EQ(LinesWith(out, "iCoin=").at(0), "iCoin=" + std::to_string(paid));
    EXPECT_EQ(LinesWith(out, "sent=506|0|0").size(), 1u);
    EXPECT_EQ(game.Data().iMultiTotalCount, 3);
}

} // namespace
