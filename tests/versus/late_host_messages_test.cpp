// Host messages that come too late, too early or out of range: an opponent's goal after the result has
// opened, goal points outside 0..3, a rematch answer once the player has left the result (or during
// the next match), and an opponent reported for a search the player has cancelled.

#include "platform/host/Host.h"
#include "tests/versus/VersusFixture.h"
#include "versus/MultiManager.h"

#include <gtest/gtest.h>

namespace {

using versustest::Game;

// A remote match in stage 1 (stake 500, prize 1,000), loaded straight into the versus scene.
Game RemoteMatch() {
    return Game({1, [](hDataManager& data) {
                     versustest::SeasonedPlayer(data);
                     versustest::MatchOf(1, false)(data);
                 }});
}

void PlayToResult(Game& game) {
    ASSERT_TRUE(game.FramesUntil([&] { return game.Shown("ResultPanel_m"); }, 60 * 60));
    game.Frames(2);
}

// --- the result is final ---------------------------------------------------------------------------

// The player wins 2:0; a goal arrives once the result shows. The panel, the statistics and the payout
// on leaving stay those of the shown win, whoever the late goal is for.
TEST(VersusResultIsFinal, GoalsAfterTheResultOpensChangeNothing) {
    const struct {
        const char* name;
        std::function<void(Game&)> lateGoal;
    } cases[] = {
        {"the opponent's relayed goal", [](Game& g) { g.opponent->Scores(3); }},
        {"the opponent's goals while a rematch request lets time run",
         [](Game& g) {
             g.opponent->AsksRematch();
             g.opponent->Scores(3);
             g.opponent->Scores(2);
         }},
        {"the player's ball still in flight", [](Game& g) { g.Find<GoalInCheck>()->AddScore(3); }},
    };
    for (const auto& c : cases) {
        Game game = RemoteMatch();
        game.LoadMulti();
        game.Find<GoalInCheck>()->Score = 2;
        PlayToResult(game);
        hDataManager& data = game.Data();
        ASSERT_EQ(game.TextOf("GetCoinText"), "1,000") << c.name;
        const int64_t coins = data.iCoin;
        const int wins = data.iMultiPlayWinCount;

        c.lateGoal(game);
        game.Frames(3);
        EXPECT_EQ(data.iEnemyScore, 0) << c.name;
        EXPECT_EQ(game.PlayerScore(), 2) << c.name;
        EXPECT_GE(game.LogLinesWith("after the"), 1) << c.name << ": the late goal is logged";
        EXPECT_EQ(game.TextOf("GetCoinText"), "1,000") << c.name;

        ASSERT_TRUE(game.Click("ResultExitBt"));
        EXPECT_EQ(data.iCoin, coins + 1000) << c.name << ": the shown win is paid";
        EXPECT_EQ(data.iMultiPlayWinCount, wins) << c.name;
    }
}

// During the time-out blinking the result is not out yet: a goal relayed then still counts.
TEST(VersusResultIsFinal, AGoalDuringTheTimeOutStillCounts) {
    Game game = RemoteMatch();
    game.LoadMulti();
    ASSERT_TRUE(game.FramesUntil([&] { return game.Shown("_TimeOutPanel"); }, 60 * 60));
    game.opponent->Scores(2);
    game.Frame();
    EXPECT_EQ(game.Data().iEnemyScore, 2);
    PlayToResult(game);
    EXPECT_EQ(game.TextOf("oppScore"), "2");
}

// The buzzer ends this player's scoring: a ball in the air at the time-out does not count, and is not
// relayed, so both players' scoreboards agree.
TEST(VersusResultIsFinal, AnOwnGoalAfterTheBuzzerDoesNotCount) {
    Game game = RemoteMatch();
    game.LoadMulti();
    ASSERT_TRUE(game.FramesUntil([&] { return game.Data().bTimeCountStart; }, 60 * 10));
    game.engine->operations().CallOnType(*game.engine, "GoalInCheck", "AddScore", "2");
    ASSERT_EQ(game.engine->FindObjectOfType<GoalInCheck>()->Score, 2) << "a goal while the clock runs";
    ASSERT_TRUE(game.FramesUntil([&] { return game.Shown("_TimeOutPanel"); }, 60 * 60));
    const size_t sent = game.Host().Messages().size();
    game.engine->operations().CallOnType(*game.engine, "GoalInCheck", "AddScore", "3");
    game.Frame();
    EXPECT_EQ(game.engine->FindObjectOfType<GoalInCheck>()->Score, 2);
    EXPECT_EQ(game.Host().Messages().size(), sent) << "nothing relayed";
    EXPECT_GE(game.LogLinesWith("while the match clock stands"), 1);
}

// --- goal points --------------------------------------------------------------------------------------

TEST(VersusOpponentGoal, PointsOutsideZeroToThreeAreIgnoredAndLogged) {
    const struct {
        const char* text;
        int added;
    } cases[] = {
        {"2", 2}, {"3", 3}, {"0", 0}, {"-1", 0}, {"-30", 0}, {"4", 0}, {"1000", 0}, {"-2147483648", 0},
    };
    for (const auto& c : cases) {
        Game game = RemoteMatch();
        game.LoadMulti();
        game.opponent->Scores(2);
        game.Frame();
        dk::DeliverHostCallback(*game.engine, "EnemyScoreView_m", "NativeAddScore", c.text);
        game.Frame();
        EXPECT_EQ(game.Data().iEnemyScore, 2 + c.added) << c.text;
        EXPECT_EQ(game.LogLinesWith("NativeAddScore: '" + std::string(c.text) + "' is no goal's points"),
                  c.added == 0 && std::string(c.text) != "0" ? 1 : 0)
            << c.text;
    }
}

// A player at 0 against an opponent whose host reports negative points still loses, and is paid nothing.
TEST(VersusOpponentGoal, NegativePointsCannotHandTheWinToAPlayerWithoutGoals) {
    Game game = RemoteMatch();
    game.LoadMulti();
    game.opponent->Scores(2);
    game.Frame();
    dk::DeliverHostCallback(*game.engine, "EnemyScoreView_m", "NativeAddScore", "-5");
    PlayToResult(game);
    EXPECT_EQ(game.Data().iEnemyScore, 2);
    EXPECT_EQ(game.TextOf("GetCoinText"), "0");
}

// --- rematch answers belong to their result panel --------------------------------------------------------

// The player asks for a rematch and then leaves (to the menu, or to search a new opponent); the
// opponent's answer arrives once the menu runs: no match starts and no stake is taken.
TEST(VersusRematch, AnAnswerAfterLeavingTheResultIsIgnored) {
    const char* leaveButtons[] = {"ResultExitBt", "ResultFindBt"};
    for (const char* leave : leaveButtons) {
        Game game = RemoteMatch();
        game.opponent->agreesToRematch = false; // the test sends the answer itself
        game.LoadMulti();
        PlayToResult(game);
        ASSERT_TRUE(game.Click("RetryBt"));
        ASSERT_TRUE(game.engine->operations().CallOnType(*game.engine, "MultiManager", leave, "")) << leave;
        game.Frames(3);
        ASSERT_EQ(game.Scene(), scenes::kSceneMainMenuIndex) << leave;
        const int64_t coins = game.Data().iCoin;
        const long long loads = game.engine->SceneLoadCount();

        game.opponent->AsksRematch();
        game.Frames(3);
        EXPECT_EQ(game.engine->SceneLoadCount(), loads) << leave;
        EXPECT_EQ(game.Scene(), scenes::kSceneMainMenuIndex) << leave;
        EXPECT_EQ(game.Data().iCoin, coins) << leave << ": no stake taken";
        EXPECT_TRUE(game.engine->log().Contains("RecvMultiRematch: ignored, no versus result on screen"));
    }
}

// A repeated rematch message arriving during the next match is not the opponent's next request: the
// player's rematch press on that match's result only asks, and starts nothing alone.
TEST(VersusRematch, ARepeatedMessageDuringAMatchIsNoRequestForTheNextOne) {
    const float arrivals[] = {0.5f, 10.0f, 44.0f}; // seconds into the scene
    for (const float at : arrivals) {
        Game game = RemoteMatch();
        game.opponent->agreesToRematch = false;
        game.LoadMulti();
        game.Seconds(at);
        game.opponent->AsksRematch();
        game.Frame();
        EXPECT_FALSE(game.Data().bRecvReMatch) << at;
        PlayToResult(game);
        const long long loads = game.engine->SceneLoadCount();
        ASSERT_TRUE(game.Click("RetryBt")) << at;
        game.Frames(3);
        EXPECT_EQ(game.engine->SceneLoadCount(), loads) << at << ": the player waits for the opponent";
        EXPECT_TRUE(game.Shown("ResultPanel_m")) << at;
        EXPECT_TRUE(game.Data().bSendReMatch) << at;
    }
}

// The opponent's clock ended first: its request arrives while this player's time-out still blinks.
// It is this match's request, so the player's own press on the result starts the rematch.
TEST(VersusRematch, ARequestDuringThisPlayersTimeOutCountsOnItsResult) {
    Game game = RemoteMatch();
    game.opponent->agreesToRematch = false;
    game.LoadMulti();
    ASSERT_TRUE(game.FramesUntil([&] { return game.Shown("_TimeOutPanel"); }, 60 * 60));
    game.opponent->AsksRematch();
    game.Frame();
    EXPECT_FALSE(game.Shown("ResultPanel_m"));
    PlayToResult(game);
    EXPECT_TRUE(game.Data().bRecvReMatch) << "the request waited for the result";
    const long long loads = game.engine->SceneLoadCount();
    ASSERT_TRUE(game.Click("RetryBt"));
    game.Frames(3);
    EXPECT_GT(game.engine->SceneLoadCount(), loads) << "both asked: the rematch starts";
}

// --- a cancel forgets the opponent ----------------------------------------------------------------------

// The host reports an opponent just after the player cancelled the search: the next search starts
// afresh, with its cancel button and the search animation, and meets the computer after 8 seconds.
TEST(VersusSearch, ACancelForgetsTheOpponentOfTheCancelledSearch) {
    const struct {
        const char* name;
        bool beforeTheCancel; // the report comes in the cancel's own frame, before it
    } cases[] = {{"reported after the cancel", false}, {"reported in the cancel's frame", true}};
    for (const auto& c : cases) {
        Game game;
        game.LoadMenu();
        game.Console("click MultiWindowSwapBt\nclick Multi_1_Stage\nseconds 2\n");
        // The host's three reports, run in one go on the game thread.
        auto report = [&game] {
            dk::RunHostCallback(*game.engine, "hNetworkMessage", "OppName", "Latecomer");
            dk::RunHostCallback(*game.engine, "hNetworkMessage", "OppNation", "1|fr");
            dk::RunHostCallback(*game.engine, "hNetworkMessage", "NativeOppUpgrade", "3|3|5|99");
        };
        if (c.beforeTheCancel) {
            game.engine->mailbox().Post(report);
            // The report has hidden the cancel button: the Back key's way of cancelling.
            game.engine->mailbox().Post([&game] {
                game.engine->operations().CallOnType(*game.engine, "StageSelectManager", "MultiCancelBt", "");
            });
            game.Frame();
        } else {
            ASSERT_TRUE(game.Click("MultiCancelBt"));
            game.Frame();
            game.engine->mailbox().Post(report);
            game.Frame();
        }
        ASSERT_FALSE(game.Shown("MultiWaitingPanel")) << c.name;

        game.Console("click Multi_1_Stage\nframes 3\n");
        EXPECT_TRUE(game.Shown("MultiCancelBt")) << c.name;
        EXPECT_TRUE(game.Shown("SearchImg")) << c.name;
        EXPECT_FALSE(game.Shown("OppName")) << c.name;
        EXPECT_NE(game.Data().sOppName, "Latecomer") << c.name;
        game.Seconds(8.5f);
        EXPECT_TRUE(game.Data().bIsAI) << c.name << ": the fallback makes a computer opponent";
        EXPECT_NE(game.TextOf("OppName"), "Latecomer") << c.name;
    }
}

} // namespace
