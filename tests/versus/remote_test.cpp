// A remote versus match end to end with a test host playing the opponent's side: the search, the
// reveal and the host's confirmation (never overtaken by the computer fallback), the opponent's goals,
// the opponent leaving during play and on the result panel, and the rematch handshake in both orders.

#include "tests/versus/VersusFixture.h"
#include "versus/MultiManager.h"
#include "versus/ReTryBt_m.h"

#include <gtest/gtest.h>

namespace {

using versustest::Game;

// The player enters stage 2 from the menu while the test host finds an opponent; returns once the
// versus scene runs.
void StartRemoteMatch(Game& game, float revealAfter = 2.0f, float confirmAfter = 3.0f) {
    game.opponent->answersSearch = true;
    game.opponent->revealAfter = revealAfter;
    game.opponent->confirmAfter = confirmAfter;
    game.LoadMenu();
    game.Console("click MultiWindowSwapBt\nclick Multi_2_Stage\n");
    ASSERT_TRUE(game.FramesUntil([&] { return game.Scene() == scenes::kSceneMultiIndex; }, 60 * 15));
    game.Frames(2);
}

// Plays the match to its result panel.
void PlayToResult(Game& game) {
    ASSERT_TRUE(game.FramesUntil([&] { return game.Shown("ResultPanel_m"); }, 60 * 60));
    game.Frames(2);
}

TEST(RemoteMatch, HostFindsAnOpponentScoresForItAndTheComputerStaysOut) {
    Game game;
    const int64_t coins = game.Data().iCoin;
    StartRemoteMatch(game);
    hDataManager& data = game.Data();
    EXPECT_FALSE(data.bIsAI);
    EXPECT_EQ(data.iCoin, coins - 1000) << "stage 2's stake, taken once";
    EXPECT_EQ(data.sOppName, "Kazuhiro");
    EXPECT_EQ(data.sOppNation, "jp");
    EXPECT_EQ(data.iOppRimUp, 3);
    EXPECT_EQ(game.TextOf("OppNameText"), "Kazuhir...");
    EXPECT_EQ(game.TextOf("OppWinRate"), "57%");
    EXPECT_EQ(game.PictureOf("OppBonusUpIcon"), "UI/3_shop/shop_up_coin_lv4");
    EXPECT_FALSE(game.Find<MultiManager>()->_isOppExit);

    // The opponent's goals come from the host; the computer never adds any.
    game.Seconds(6.0f);
    EXPECT_EQ(data.iEnemyScore, 0);
    game.opponent->Scores(3);
    game.opponent->Scores(2);
    game.Frame();
    EXPECT_EQ(data.iEnemyScore, 5);
    EXPECT_EQ(game.TextOf("EnemyScoreView_m"), "005");
    PlayToResult(game);
    EXPECT_EQ(data.iEnemyScore, 5);
    EXPECT_TRUE(game.Shown("RetryBt")) << "a remote opponent who stayed is offered a rematch";
    EXPECT_FALSE(game.Shown("FindBt"));
}

// The host confirms just before the 8-second fallback would fire: the confirmed match goes ahead and the
// fallback never makes up a computer opponent over it.
TEST(RemoteMatch, ConfirmationJustBeforeTheFallbackIsNotOvertaken) {
    Game game;
    const int64_t coins = game.Data().iCoin;
    game.opponent->answersSearch = true;
    game.opponent->revealAfter = 7.5f;
    game.opponent->confirmAfter = 7.95f;
    game.LoadMenu();
    game.Console("click MultiWindowSwapBt\nclick Multi_2_Stage\nseconds 8.5\n");
    EXPECT_EQ(game.Scene(), scenes::kSceneMainMenuIndex) << "the scene loads a second after the confirmation";
    EXPECT_FALSE(game.Data().bIsAI);
    EXPECT_EQ(game.Data().sOppName, "Kazuhiro");
    ASSERT_TRUE(game.FramesUntil([&] { return game.Scene() == scenes::kSceneMultiIndex; }, 120));
    game.Seconds(3.0f);
    EXPECT_FALSE(game.Data().bIsAI);
    EXPECT_EQ(game.Data().sOppName, "Kazuhiro");
    EXPECT_EQ(game.Data().iCoin, coins - 1000) << "one stake for one match";
    EXPECT_EQ(game.engine->SceneLoadCount(), 2) << "the menu, then the versus scene once";
}

TEST(RemoteMatch, OpponentLeavingDuringPlayHandsOverToTheComputer) {
    Game game;
    StartRemoteMatch(game);
    game.Seconds(5.0f);
    game.opponent->Scores(2);
    game.opponent->Leaves();
    game.Frame();
    hDataManager& data = game.Data();
    EXPECT_TRUE(data.bIsAI);
    EXPECT_TRUE(game.Find<MultiManager>()->_isOppExit);
    EXPECT_EQ(data.iEnemyScore, 2);
    game.Seconds(2.9f);
    EXPECT_EQ(data.iEnemyScore, 2) << "the computer starts 3 s after taking over";
    game.Seconds(6.0f);
    EXPECT_GT(data.iEnemyScore, 2) << "the computer scores for the opponent who left";

    // A second leave changes nothing.
    game.opponent->Leaves();
    game.Frame();
    PlayToResult(game);
    EXPECT_FALSE(game.Shown("RetryBt"));
    EXPECT_TRUE(game.Shown("FindBt"));
}

TEST(RemoteMatch, OpponentLeavingOnTheResultPanelTakesTheRematchAway) {
    Game game;
    StartRemoteMatch(game);
    PlayToResult(game);
    ASSERT_TRUE(game.Shown("RetryBt"));
    game.Data().bRecvReMatch = true;
    game.Data().bSendReMatch = true;
    const int before = game.Data().iEnemyScore;
    game.opponent->Leaves();
    game.Frame();
    EXPECT_FALSE(game.Shown("RetryBt"));
    EXPECT_TRUE(game.Shown("FindBt"));
    EXPECT_FALSE(game.Data().bRecvReMatch);
    EXPECT_FALSE(game.Data().bSendReMatch);
    game.Frames(30);
    EXPECT_EQ(game.Data().iEnemyScore, before) << "no computer on the result panel";
}

TEST(RemoteMatch, LeavingDuringAComputerMatchChangesNothing) {
    Game game({1, [](hDataManager& data) {
                   versustest::SeasonedPlayer(data);
                   versustest::MatchOf(1, true)(data);
               }});
    game.LoadMulti();
    game.opponent->Leaves();
    game.Frame();
    EXPECT_TRUE(game.Data().bIsAI);
    PlayToResult(game);
    EXPECT_TRUE(game.Shown("FindBt"));
    EXPECT_FALSE(game.Shown("RetryBt")) << "a computer opponent is never offered a rematch";
}

// The opponent asks first: the button pulses; the player's answer pays out, takes the next stake and
// reloads the versus scene at once.
TEST(RemoteRematch, OpponentAsksFirst) {
    Game game;
    StartRemoteMatch(game);
    game.opponent->Scores(3); // the opponent wins 3:0
    PlayToResult(game);
    hDataManager& data = game.Data();
    const int64_t coins = data.iCoin;
    const int counted = data.iMultiTotalCount;
    const long long loads = game.engine->SceneLoadCount();

    game.opponent->AsksRematchFirst();
    game.Frame();
    EXPECT_TRUE(data.bRecvReMatch);
    EXPECT_FLOAT_EQ(game.TimeScale(), 1.0f) << "the pulse needs time to run";
    ReTryBt_m* button = game.Find<ReTryBt_m>();
    ASSERT_NE(button, nullptr);
    game.Frames(2);
    EXPECT_TRUE(button->isStartCort);
    float largest = 0.0f;
    for (int i = 0; i < 30; ++i) {
        game.Frame();
        largest = std::max(largest, button->transform().localScale.x);
    }
    EXPECT_FLOAT_EQ(largest, 1.1f);
    EXPECT_EQ(game.engine->SceneLoadCount(), loads) << "waits for the player";

    ASSERT_TRUE(game.Click("RetryBt"));
    EXPECT_EQ(game.Sent("508|0|0"), 1);
    EXPECT_EQ(data.iCoin, coins - 1000) << "a loss pays nothing; the next stake is taken";
    game.Frames(2);
    EXPECT_EQ(game.engine->SceneLoadCount(), loads + 1);
    EXPECT_EQ(game.Scene(), scenes::kSceneMultiIndex);
    EXPECT_FALSE(data.bRecvReMatch) << "the new scene clears both flags";
    EXPECT_FALSE(data.bSendReMatch);
    EXPECT_FLOAT_EQ(data.fLeftTime, 45.0f);
    EXPECT_EQ(data.iEnemyScore, 0);
    EXPECT_EQ(data.iMultiTotalCount, counted) << "the finished match was counted once";
    EXPECT_EQ(data.sOppName, "Kazuhiro") << "the same opponent, no waiting room";
}

// The player asks first: a second press sends nothing more; the opponent's answer starts the rematch
// with the finished match paid out.
TEST(RemoteRematch, PlayerAsksFirstAndPressesTwice) {
    Game game;
    game.opponent->rematchAnswerAfter = 1.0f;
    StartRemoteMatch(game);
    game.Find<GoalInCheck>()->Score = 4; // the player wins 4:0
    PlayToResult(game);
    hDataManager& data = game.Data();
    const int64_t coins = data.iCoin;
    const long long loads = game.engine->SceneLoadCount();

    ASSERT_TRUE(game.Click("RetryBt"));
    game.Frames(10);
    ASSERT_TRUE(game.Click("RetryBt"));
    EXPECT_EQ(game.Sent("508|0|0"), 1) << "one request";
    EXPECT_EQ(game.opponent->retries, 1);
    EXPECT_TRUE(data.bSendReMatch);
    EXPECT_FLOAT_EQ(game.TimeScale(), 0.0f) << "the panel waits";
    EXPECT_EQ(data.iCoin, coins);

    ASSERT_TRUE(game.FramesUntil([&] { return game.engine->SceneLoadCount() > loads; }, 120));
    EXPECT_EQ(data.iCoin, coins + 2000 - 1000) << "stage 2's prize paid, the next stake taken";
    EXPECT_EQ(game.Scene(), scenes::kSceneMultiIndex);
    game.Frames(2);
    EXPECT_FALSE(data.bSendReMatch);
    EXPECT_FALSE(data.bRecvReMatch);
    EXPECT_EQ(game.Saved()->iCoin, data.iCoin) << "the new scene saves the rematch's coins";
}

// The player has asked; the opponent's answer then arrives twice in one frame, or the player presses
// leave in the frame it arrives: the rematch starts once, with the finished match paid out once.
TEST(RemoteRematch, AnswerPaysOutOnceWhateverElseComesInItsFrame) {
    const struct {
        const char* name;
        bool answerTwice;
        const char* pressedInThatFrame; // a result button, or none
    } cases[] = {
        {"answer twice", true, nullptr},
        {"leave", false, "ResultExitBt"},
        {"new opponent", false, "FindBt"},
    };
    for (const auto& c : cases) {
        Game game;
        game.opponent->agreesToRematch = false; // the test sends the answer itself
        StartRemoteMatch(game);
        game.Find<GoalInCheck>()->Score = 4; // the player wins 4:0
        PlayToResult(game);
        hDataManager& data = game.Data();
        ASSERT_TRUE(game.Click("RetryBt"));
        const int64_t coins = data.iCoin;
        const long long loads = game.engine->SceneLoadCount();
        game.ForgetSent();

        game.opponent->AsksRematch();
        if (c.answerTwice)
            game.opponent->AsksRematch();
        if (c.pressedInThatFrame)
            game.engine->mailbox().Post([&game, button = c.pressedInThatFrame] { game.Click(button); });
        game.Frame();
        game.Frames(2);

        EXPECT_EQ(data.iCoin, coins + 2000 - 1000) << c.name << ": stage 2's prize once, one next stake";
        EXPECT_EQ(game.engine->SceneLoadCount(), loads + 1) << c.name;
        EXPECT_EQ(game.Scene(), scenes::kSceneMultiIndex) << c.name;
        EXPECT_EQ(game.Sent("506|0|0"), 0) << c.name << ": the player is not leaving";
        EXPECT_FALSE(data.bMultiReStart) << c.name;
        if (c.answerTwice) {
            EXPECT_TRUE(
                game.engine->log().Contains("RecvMultiRematch: ignored, the rematch has already started"));
        }
    }
}

// A player who lost and cannot pay another stake is only offered a new opponent, and the host learns at
// once that the player is leaving; the rematch button does nothing.
TEST(RemoteRematch, ALossWithoutTheNextStakeEndsTheSeries) {
    Game game({1, [](hDataManager& data) {
                   versustest::SeasonedPlayer(data);
                   data.iCoin = 1499; // stage 2: 1,000 now, 499 left afterwards
               }});
    StartRemoteMatch(game);
    ASSERT_EQ(game.Data().iCoin, 499);
    game.opponent->Scores(2);
    game.ForgetSent();
    PlayToResult(game);
    EXPECT_TRUE(game.Shown("FindBt"));
    EXPECT_FALSE(game.Shown("RetryBt"));
    EXPECT_EQ(game.Sent("506|0|0"), 1) << "MSG_EXIT once, though the panel fills twice";
    game.Find<MultiManager>()->ResultRetryBt();
    EXPECT_EQ(game.Sent("508|0|0"), 0);
    EXPECT_FALSE(game.Data().bSendReMatch);

    // The new-opponent button: back to the menu, which offers the shop for want of coins.
    const int clicks = game.Audio().PlayCount("Audio/1");
    ASSERT_TRUE(game.Click("FindBt"));
    EXPECT_EQ(game.Audio().PlayCount("Audio/1"), clicks + 1);
    EXPECT_TRUE(game.Data().bMultiReStart);
    game.Frames(3);
    EXPECT_EQ(game.Scene(), scenes::kSceneMainMenuIndex);
    EXPECT_TRUE(game.Shown("GoShopPanel"));
    EXPECT_FALSE(game.Shown("MultiWaitingPanel"));
}

} // namespace
