// The smaller parts of the versus tab and the waiting room: the tab switch with the event sign, the
// side menu's shortcut, the host's "still matching" message, WaitingRoomShow, the search picture and
// the coin flight.

#include "menu/StageSelectManager.h"
#include "platform/ui/RectTransform.h"
#include "tests/versus/VersusFixture.h"
#include "versus/CoinTurnning.h"
#include "versus/VersusPictures.h"
#include "versus/matchingOpp.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using versustest::Game;

TEST(VersusTab, SwitchShowsTheEventSignOnlyDuringTheEvent) {
    // Each value gets a fresh Game, so the second pass cannot inherit a blinking sequence or a
    // visible sign from the first.
    for (const bool event : {false, true}) {
        Game game;
        game.LoadMenu();
        game.Data().bIsEventTime = event;
        // The challenge tab comes first so that the next click is a real change of tab, whichever
        // one the menu starts on. The event flag is set after loading, so the signs must follow
        // its value at the switch.
        ASSERT_TRUE(game.Click("ChallengeWindowSwapBt"));
        ASSERT_TRUE(game.Click("MultiWindowSwapBt"));
        EXPECT_TRUE(game.Shown("MultiPlayTap"));
        EXPECT_FALSE(game.Shown("ChallengeTap"));
        EXPECT_EQ(game.Shown("EventTimeImgs"), event);
        EXPECT_EQ(game.Shown("EventDoubleSign"), event);
        StageSelectManager* menu = game.Find<StageSelectManager>();
        EXPECT_EQ(menu->IsSequenceRunning(StageSelectManager::kBlinkIn), event) << "the sign blinks";
        // Back to the stage tab: the blinking stops.
        ASSERT_TRUE(game.Click("ChallengeWindowSwapBt"));
        // In the event pass the sequence was running just before, so this shows that leaving the
        // tab stops it.
        EXPECT_FALSE(menu->IsSequenceRunning(StageSelectManager::kBlinkIn));
        EXPECT_FALSE(game.Shown("MultiPlayTap"));
    }
}

TEST(VersusTab, SideMenuShortcutOpensTheVersusTab) {
    Game game;
    game.LoadMenu();
    ASSERT_TRUE(game.Click("ChallengeWindowSwapBt"));
    ASSERT_TRUE(game.Click("SideLeftBt"));
    // The side menu gets a second to slide in before its shortcut is clicked. Afterwards the tab
    // is checked at once, but the panel only after another second of sliding.
    game.Seconds(1.0f);
    ASSERT_TRUE(game.Click("SlideMultiBt"));
    EXPECT_TRUE(game.Shown("MultiPlayTap"));
    EXPECT_FALSE(game.Shown("ChallengeTap"));
    game.Seconds(1.0f);
    EXPECT_FALSE(game.Shown("GoogleSlidePanel")) << "the side menu slid away";
}

TEST(WaitingPanel, HostStillMatchingShowsTheCancelButtonAgain) {
    Game game;
    game.LoadMenu();
    game.Console("call StageSelectManager Multi_1_Stage\nframes 2\n"
                 "host hNetworkMessage OppNation 1|kr\nframes 1\n");
    // The reveal of the opponent's nation has hidden the button. Without this check the test would
    // also pass with a button that had stayed visible all along.
    EXPECT_FALSE(game.Shown("MultiCancelBt"));
    game.Console("host hNetworkMessage NativeMultiMsg 501|\nframes 1\n");
    EXPECT_TRUE(game.Shown("MultiCancelBt"));
    EXPECT_TRUE(game.Shown("MultiWaitingPanel"));
}

// The upgrades 2 and 4 come back as the last two fields of 504|2|4, rim size first, and stage 5
// gives the prize of 1,000,000. Nine seconds run past the 8-second fallback, so a timer armed by
// this entry would have shown a computer opponent.
TEST(WaitingPanel, WaitingRoomShowReportsTheUpgradesWithoutArmingTheFallback) {
    Game game({1, [](hDataManager& data) {
                   versustest::SeasonedPlayer(data);
                   data.iRimSizeUP = 2;
                   data.iBonusCoinUP = 4;
                   data.iStageKind = 5;
               }});
    game.LoadMenu();
    // Drops whatever was sent before, so the count of one below belongs to the call alone.
    game.ForgetSent();
    game.Console("call StageSelectManager WaitingRoomShow anything\nseconds 9\n");
    EXPECT_EQ(game.Sent("504|2|4"), 1);
    EXPECT_TRUE(game.Shown("MultiWaitingPanel"));
    EXPECT_EQ(game.TextOf("MultiRewardText"), "1,000,000");
    EXPECT_FALSE(game.Shown("OppName")) << "no computer opponent without the fallback";
    EXPECT_FALSE(game.Data().bIsAI);
}

TEST(WaitingPanel, SearchPictureRunsAlongACircle) {
    Game game;
    game.LoadMenu();
    game.Console("call StageSelectManager Multi_1_Stage\nframes 2\n");
    dk::Transform& search = game.Object("SearchImg")->transform();
    const glm::vec3 start = search.localPosition;
    float farthest = 0.0f;
    glm::vec3 previous = start;
    // 2 pi / 4 is 1.571 s, or 94.2 frames at 60 a second, so 94 frames end a fraction of a step
    // short of the start. Each step is 15 * 4 / 60 = 1 unit.
    for (int i = 0; i < 94; ++i) { // a turn of 2 pi at 4 radians a second
        game.Frame();
        EXPECT_NEAR(glm::length(search.localPosition - previous), 1.0f, 1e-3f) << "one unit a frame";
        previous = search.localPosition;
        farthest = std::max(farthest, glm::length(search.localPosition - start));
    }
    // The farthest point from the start is the opposite side of the circle, one diameter of 2 * 15
    // units away.
    EXPECT_NEAR(farthest, 30.0f, 1.5f) << "a circle of 15 units' radius at 60 frames a second";
    EXPECT_LT(glm::length(search.localPosition - start), 2.0f) << "back where it began";
    game.Console("call SearchMove SearchingEnd true\n");
    const glm::vec3 stopped = search.localPosition;
    game.Frames(5);
    EXPECT_EQ(search.localPosition, stopped);
}

TEST(WaitingPanel, CoinFlightRainsCoinsThenLoadsTheMatch) {
    Game game;
    game.LoadMenu();
    // Starts the coin flight directly, without waiting for an opponent or a confirmation.
    game.Console("call StageSelectManager Multi_1_Stage\nframes 2\ncall matchingOpp CreateCoin\n");
    matchingOpp* opponent = game.Find<matchingOpp>();
    ASSERT_EQ(opponent->coinImg.size(), 12u);
    // Stops at the first counted pass, when just one pair of coins is out: one for the player and
    // one for the opponent.
    ASSERT_TRUE(game.FramesUntil([&] { return opponent->coinCount == 1; }, 10));
    int mine = 0, theirs = 0;
    for (CoinTurnning* coin : opponent->coinImg)
        if (coin->gameObject().ActiveSelf()) {
            ++(coin->IsMyCoin ? mine : theirs);
            EXPECT_TRUE(coin->bIsMove);
            EXPECT_GE(coin->randPos, -100.0f);
            EXPECT_LT(coin->randPos, 100.0f);
        }
    EXPECT_EQ(mine, 1);
    EXPECT_EQ(theirs, 1);
    // Every coin ends its flight hidden and opaque again.
    game.Seconds(0.8f);
    // Coins still in flight are skipped, as are those without an image; a hidden coin must have
    // its full alpha back, or its next flight would start faded.
    for (CoinTurnning* coin : opponent->coinImg) {
        if (!coin->gameObject().ActiveSelf() && coin->myImage) {
            EXPECT_FLOAT_EQ(coin->myImage->color.a, 1.0f);
        }
    }
    // Twenty-one passes, then the scene change.
    ASSERT_TRUE(game.FramesUntil([&] { return game.Scene() == scenes::kSceneMultiIndex; }, 60 * 4));
}

// The limit counts characters, not bytes, and excludes the dots: "Eight888" keeps 7 of its 8
// characters and becomes 10 long. A name of exactly the limit stays whole, and a limit of 0 leaves
// only the dots.
TEST(VersusPictures, NamesAreCutByCharacters) {
    const struct {
        const char* name;
        size_t max;
        const char* shown;
    } cases[] = {
        {"Seven77", 7, "Seven77"},     {"Eight888", 7, "Eight88..."}, {"", 7, ""},
        {"ÄÖÜßäöüx", 7, "ÄÖÜßäöü..."}, {"🏀🏀🏀🏀🏀🏀🏀", 6, "🏀🏀🏀🏀🏀🏀..."},   {"abc", 0, "..."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(versus_ui::ShortName(c.name, c.max), c.shown) << c.name;
}

// The arguments are wins and matches played: 2 of 3 is 66.67 and gives 66, not 67. A total of zero
// or below gives 0 instead of a division.
TEST(VersusPictures, WinRateTruncatesInSinglePrecision) {
    EXPECT_EQ(versus_ui::WinRatePercent(0, 0), 0);
    EXPECT_EQ(versus_ui::WinRatePercent(1, 1), 100);
    EXPECT_EQ(versus_ui::WinRatePercent(1, 3), 33);
    EXPECT_EQ(versus_ui::WinRatePercent(2, 3), 66);
    EXPECT_EQ(versus_ui::WinRatePercent(0, 1), 0);
    EXPECT_EQ(versus_ui::WinRatePercent(5, -1), 0);
}

} // namespace
