// The stake of a versus search is taken once, when its match starts: a host that confirms the match
// again, or confirms a search the player has cancelled, takes no more coins; a new search, after a
// cancel or after a finished match, takes the stake again.

#include "tests/versus/VersusFixture.h"

#include <gtest/gtest.h>

namespace {

using versustest::Game;

constexpr int64_t kStageTwoStake = 1000;

// A start message the host sends on its own, as a misbehaving host might.
void HostConfirms(Game& game, const std::string& text) {
    dk::DeliverHostCallback(*game.engine, "hNetworkMessage", "NativeMultiMsg", text);
}

TEST(MatchStartStake, RepeatedConfirmationTakesTheStakeOnce) {
    Game game;
    const int64_t coins = game.Data().iCoin;
    game.opponent->answersSearch = true;
    game.LoadMenu();
    game.Console("click MultiWindowSwapBt\nclick Multi_2_Stage\n");
    ASSERT_TRUE(game.FramesUntil([&] { return game.Data().iCoin != coins; }, 60 * 5)) << "the host confirms";

    // Again while the versus scene is on its way, once more as a computer start, and again in play.
    HostConfirms(game, "502|yes");
    game.Frame();
    HostConfirms(game, "502|no");
    ASSERT_TRUE(game.FramesUntil([&] { return game.Scene() == scenes::kSceneMultiIndex; }, 120));
    game.Seconds(1.0f);
    HostConfirms(game, "502|yes");
    game.Seconds(1.0f);

    EXPECT_EQ(game.Data().iCoin, coins - kStageTwoStake);
    EXPECT_FALSE(game.Data().bIsAI) << "the remote match stays remote";
    EXPECT_EQ(game.Scene(), scenes::kSceneMultiIndex);
    EXPECT_EQ(game.engine->SceneLoadCount(), 2) << "the menu, then the versus scene once";
    EXPECT_TRUE(game.engine->log().Contains("match start ignored, this search has already started"));
}

TEST(MatchStartStake, ConfirmationAfterTheCancelTakesNothing) {
    Game game;
    const int64_t coins = game.Data().iCoin;
    game.LoadMenu();
    game.Console("click MultiWindowSwapBt\nclick Multi_2_Stage\nseconds 1\nclick MultiCancelBt\n");
    ASSERT_EQ(game.opponent->cancels, 1);

    HostConfirms(game, "502|yes");
    game.Seconds(2.0f);
    EXPECT_EQ(game.Data().iCoin, coins) << "no stake for a search that was called off";
    EXPECT_EQ(game.Scene(), scenes::kSceneMainMenuIndex);
    EXPECT_EQ(game.engine->SceneLoadCount(), 1);
    EXPECT_FALSE(game.Shown("MultiWaitingPanel"));
    EXPECT_EQ(game.Saved()->iCoin, coins);

    // A new search: the computer fallback's start takes the stake, once.
    game.Console("click Multi_2_Stage\n");
    ASSERT_TRUE(game.FramesUntil([&] { return game.Scene() == scenes::kSceneMultiIndex; }, 60 * 12));
    EXPECT_TRUE(game.Data().bIsAI);
    EXPECT_EQ(game.Data().iCoin, coins - kStageTwoStake);
}

TEST(MatchStartStake, NewSearchAfterAFinishedMatchTakesTheStakeAgain) {
    Game game;
    const int64_t coins = game.Data().iCoin;
    game.LoadMenu();
    game.Console("click MultiWindowSwapBt\nclick Multi_2_Stage\n"); // the computer fallback this time
    ASSERT_TRUE(game.FramesUntil([&] { return game.Scene() == scenes::kSceneMultiIndex; }, 60 * 12));
    EXPECT_EQ(game.Data().iCoin, coins - kStageTwoStake);
    ASSERT_TRUE(game.FramesUntil([&] { return game.Shown("ResultPanel_m"); }, 60 * 60));
    game.Frames(2);

    // New opponent: the menu searches stage 2 again, and this time the host confirms a remote match.
    game.opponent->answersSearch = true;
    ASSERT_TRUE(game.Click("FindBt"));
    const int64_t paidOut = game.Data().iCoin;
    ASSERT_TRUE(game.FramesUntil([&] { return game.Scene() == scenes::kSceneMainMenuIndex; }, 10));
    ASSERT_TRUE(game.FramesUntil([&] { return game.Scene() == scenes::kSceneMultiIndex; }, 60 * 6));
    EXPECT_EQ(game.opponent->searches, 2);
    EXPECT_FALSE(game.Data().bIsAI);
    EXPECT_EQ(game.Data().iCoin, paidOut - kStageTwoStake) << "the new match's stake";
    EXPECT_FALSE(game.engine->log().Contains("match start ignored"));
}

} // namespace
