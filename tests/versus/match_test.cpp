// The versus scene: its set-up, the opening swing and pad, the clock with its ticks, the time-out
// picture handing over to the result, the scoreboard, the opponent's score, the player's rim.

#include "play/TimeOutImg.h"
#include "tests/versus/VersusFixture.h"
#include "versus/MultiManager.h"
#include "versus/RimMove_m.h"
#include "versus/ScoreBoard_m.h"
#include "versus/StartCameraMove.h"
#include "versus/StartLeftCameraMove.h"
#include "versus/TimeOutImg_m.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

using versustest::Game;

// Builds the set-up a test hands to Game: the seasoned player first, then the match for that stage
// and opponent, then the test's own changes. That order lets `more` overwrite anything the two
// shared steps have set.
std::function<void(hDataManager&)> Match(int stage, bool computer,
                                         std::function<void(hDataManager&)> more = {}) {
    // Captured by copy because the returned function runs after this call has ended, when
    // references to the parameters would dangle.
    return [=](hDataManager& data) {
        versustest::SeasonedPlayer(data);
        versustest::MatchOf(stage, computer)(data);
        if (more)
            more(data);
    };
}

// --- set-up and opening ----------------------------------------------------------------------------------

TEST(VersusMatch, ThePlayCountOfADamagedSaveStopsAtItsLargestValue) {
    // One more play on top of the largest int32_t would overflow a signed value, so the count has
    // to stay where it is instead of turning negative.
    Game game({1, Match(3, true, [](hDataManager& data) {
                   data.iReviewCount = std::numeric_limits<int32_t>::max();
               })});
    game.LoadMulti();
    EXPECT_EQ(game.Data().iReviewCount, std::numeric_limits<int32_t>::max());
}

// Every field set here differs from what the scene start should leave, so a reset that is skipped
// shows up. The play count is the one value carried on: 200 becomes 201.
TEST(VersusMatch, SceneStartCountsThePlayAndClearsTheRematchFlags) {
    Game game({1, Match(3, true, [](hDataManager& data) {
                   data.iReviewCount = 200;
                   data.iEnemyScore = 17;
                   data.fLeftTime = 0.4f; // what a finished match leaves for a rematch
                   data.bSendReMatch = true;
                   data.bRecvReMatch = true;
               })});
    game.LoadMulti();
    hDataManager& data = game.Data();
    EXPECT_EQ(data.iReviewCount, 201);
    EXPECT_EQ(game.Saved()->iReviewCount, 201) << "saved at the scene start";
    EXPECT_EQ(data.iEnemyScore, 0);
    // The 0.4 seconds left over from the last match give way to the full 45. Without this reset a
    // rematch would be over almost as soon as its clock ran.
    EXPECT_FLOAT_EQ(data.fLeftTime, 45.0f);
    EXPECT_FALSE(data.bSendReMatch);
    EXPECT_FALSE(data.bRecvReMatch);
    EXPECT_FALSE(data.bTimeCountStart);
    EXPECT_NE(game.Object("stage_three"), nullptr) << "the stage's scenery";
    EXPECT_TRUE(game.Find<MultiManager>()->_isOppExit) << "a computer opponent counts as gone";
    EXPECT_TRUE(game.Audio().IsClipPlaying("Audio/t3")) << "the stage music";
}

// Follows the opening in its order: the camera swing (actionKind 1), the pad swing (actionKind 2),
// then the clock. The clock must stand at 45 until both are done, so the player loses no time to
// the opening.
TEST(VersusMatch, OpeningSwingsThePadAndThenStartsTheClock) {
    Game game({1, Match(1, true)});
    game.LoadMulti();
    StartCameraMove* swing = game.Find<StartCameraMove>();
    EXPECT_EQ(swing->actionKind, 1);
    EXPECT_TRUE(game.Shown("OppStage"));
    // At 60 frames a second the limit of 300 gives the camera five seconds to finish its swing.
    ASSERT_TRUE(game.FramesUntil([&] { return swing->actionKind == 2; }, 300));
    EXPECT_FALSE(game.Data().bTimeCountStart) << "the pad must swing first";
    EXPECT_FLOAT_EQ(game.Data().fLeftTime, 45.0f);
    // Compared exactly, so the swing has to end on the rest position itself and not merely close
    // to it.
    EXPECT_EQ(swing->transform().Position(), StartCameraMove::kRestPosition);
    EXPECT_EQ(game.Audio().PlayCount("Audio/pad"), 1);

    ASSERT_TRUE(game.FramesUntil([&] { return game.Data().bTimeCountStart; }, 120));
    EXPECT_FALSE(game.Shown("OppStage")) << "the opponent's court goes when the clock starts";
    // Read in the frame that started the clock, so the range describes where the pad stands when
    // play begins.
    const float padAngle = game.Object("StartBlockPad")->transform().EulerAngles().x;
    EXPECT_GE(padAngle, 11.0f);
    EXPECT_LE(padAngle, 20.0f);
    // The camera looks straight down the court, where the single-player camera would stand.
    dk::GameObject* camera = game.Object("Main Camera");
    EXPECT_FALSE(game.Find<StartLeftCameraMove>()->bIsStart);
    const glm::vec3 ahead = camera->transform().Forward();
    // A sideways part near zero means the camera is not turned left or right; 0.01 allows about
    // 0.6 degrees. The downward tilt has no effect on this check and is tested by itself on the
    // next line.
    EXPECT_NEAR(ahead.x, 0.0f, 0.01f);
    EXPECT_NEAR(camera->transform().EulerAngles().x, 2.0f, 0.3f);
    EXPECT_NEAR(camera->transform().Position().z, -24.99f, 0.01f);
}

// --- clock, time-out, result ---------------------------------------------------------------------------

TEST(VersusMatch, LastTenSecondsTickOncePerSecondAndTheWhistleOnce) {
    Game game({1, Match(1, true)});
    game.LoadMulti();
    ASSERT_TRUE(game.FramesUntil([&] { return game.Data().bTimeCountStart; }, 400));
    // Skips most of the match but stays above ten, so the first tick falls inside the watched
    // stretch.
    game.Data().fLeftTime = 12.0f;
    std::vector<int> ticksAt; // whole seconds left when a tick sounded
    // The count so far is the baseline; only plays of the clip after this point are recorded.
    int ticks = game.Audio().PlayCount("Audio/12");
    ASSERT_TRUE(game.FramesUntil(
        [&] {
            const int now = game.Audio().PlayCount("Audio/12");
            // A changed play count means a tick sounded in this frame. The time is cut to whole
            // seconds, so a tick just after ten is crossed, at 9.98 for example, is noted as 9,
            // and the last one, below one second, as 0.
            if (now != ticks)
                ticksAt.push_back(static_cast<int>(std::trunc(game.Data().fLeftTime)));
            ticks = now;
            return game.Data().fLeftTime <= 0.0f;
        },
        60 * 15));
    // Ten entries falling by one show that no second was skipped and none ticked twice. The 15
    // second limit leaves room for the 12 seconds on the clock.
    EXPECT_EQ(ticksAt, (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(game.Audio().PlayCount("Audio/9"), 1);
    EXPECT_FALSE(game.Data().bTimeCountStart);
    EXPECT_TRUE(game.Shown("_TimeOutPanel"));
}

TEST(VersusMatch, TimeOutFlashesSevenTimesThenTheResultStopsTime) {
    Game game({1, Match(1, true)});
    game.LoadMulti();
    ASSERT_TRUE(game.FramesUntil([&] { return game.Data().bTimeCountStart; }, 400));
    // Less than one frame of about 0.017 seconds, so the very next frame runs the clock out.
    game.Data().fLeftTime = 0.01f;
    game.Frame();
    ASSERT_TRUE(game.Shown("_TimeOutPanel"));
    std::vector<std::string> pictures;
    int frames = 0;
    // The picture on show at the start is only the point of comparison. The list below therefore
    // holds changes, and its first entry is the second picture.
    std::string shown = game.PictureOf("TimeOutImg_m");
    // The frame limit ends the loop if the result panel never appears; the checks after it then
    // fail instead of the test hanging.
    while (!game.Shown("ResultPanel_m") && frames < 200) {
        game.Frame();
        ++frames;
        if (game.PictureOf("TimeOutImg_m") != shown) {
            shown = game.PictureOf("TimeOutImg_m");
            pictures.push_back(shown);
        }
    }
    EXPECT_EQ(pictures,
              (std::vector<std::string>{TimeOutImg::kPicture2, TimeOutImg::kPicture1, TimeOutImg::kPicture2,
                                        TimeOutImg::kPicture1, TimeOutImg::kPicture2, TimeOutImg::kPicture1,
                                        TimeOutImg::kPicture2}));
    // Seven pictures of six frames make 42; the tolerance accepts 34 to 50 frames for the
    // hand-over at either end.
    EXPECT_NEAR(frames, 7 * 6, 8) << "six frame times a picture";
    EXPECT_FALSE(game.Shown("_TimeOutPanel"));
    // The result holds the game at time scale zero, and the popup flag is set along with it.
    EXPECT_FLOAT_EQ(game.TimeScale(), 0.0f);
    EXPECT_TRUE(game.Data().bIsPopup);
}

TEST(VersusMatch, NoBallIsPickedUpDuringTheTimeOut) {
    Game game({1, Match(1, true)});
    game.LoadMulti();
    ASSERT_TRUE(game.FramesUntil([&] { return game.Data().bTimeCountStart; }, 400));
    game.Data().fLeftTime = 0.01f;
    game.Frames(2);
    // The touch is aimed at the ball's own place on the screen. A touch beside it would pick up
    // nothing in normal play either, and the test would prove nothing.
    const glm::vec2 at = game.ScreenOf(game.Object("Ball_4")->transform().Position());
    game.engine->input().SetTouch(dk::TouchPhase::Began, at);
    game.Frame();
    EXPECT_FALSE(game.Object("Ball_4")->GetComponent<BallScript>()->IsHeld());
}

// --- the player's rim -----------------------------------------------------------------------------------

TEST(VersusMatch, RimStandsStillBelowThirtyPointsAndSweepsFromThirty) {
    // The score is written straight into the goal check, without goals being thrown, so the rim
    // sees exactly 29 and then 30, either side of the point where it starts to move.
    Game game({1, Match(1, true)});
    game.LoadMulti();
    GoalInCheck* goal = game.Find<GoalInCheck>();
    dk::GameObject* rim = game.Object("Rim");
    const glm::vec3 home = game.Object("RimCenter")->transform().Position();
    goal->Score = 29;
    game.Seconds(2.0f);
    // Exact equality over two seconds rules out even a slow drift.
    EXPECT_EQ(rim->transform().Position(), home) << "still at 29";

    goal->Score = 30;
    float low = home.x, high = home.x;
    // Read before the rim's first step, since the sweep turns round later and the value would no
    // longer describe that step.
    const int direction = game.Find<RimMove_m>()->MoveDirection();
    game.Frame();
    const float firstStep = rim->transform().Position().x - home.x;
    // One frame of the sweep is 2 * 0.5 / 60, about 0.0167 units. The absolute value is used
    // because the rim may set off to either side.
    EXPECT_NEAR(std::abs(firstStep), 2.0f * 0.5f / 60.0f, 1e-4f) << "1 unit a second at rim speed 0.5";
    EXPECT_EQ(firstStep > 0.0f, direction == 0) << "0 goes right";
    // Six seconds at one unit a second cover six units. A full sweep is 1.2 out, 2.4 across and
    // 1.2 back, 4.8 in all, so both ends are reached whichever side comes first.
    for (int i = 0; i < 60 * 6; ++i) {
        game.Frame();
        low = std::min(low, rim->transform().Position().x);
        high = std::max(high, rim->transform().Position().x);
        EXPECT_FLOAT_EQ(rim->transform().Position().z, home.z);
    }
    // The margin of 0.03 is a little under two frame steps, which leaves room for a turn made
    // slightly before or after the 1.2 limit.
    EXPECT_NEAR(high - home.x, 1.2f, 0.03f);
    EXPECT_NEAR(home.x - low, 1.2f, 0.03f);
}

// The two rims get different levels, 2 and 3, so reading the wrong side's field would give the
// wrong scale. Level 2 widens the rim to 1.044 and level 3 to 1.11, while the depth checked on the
// player's rim stays at 1.
TEST(VersusMatch, RimsDressedByTheirUpgradeLevels) {
    Game game({1, Match(1, true, [](hDataManager& data) {
                   data.iRimSizeUP = 2;
                   data.iOppRimUp = 3;
               })});
    game.LoadMulti();
    const dk::Transform& mine = game.Object("Rim")->transform();
    const dk::Transform& theirs = game.Object("OppRim")->transform();
    EXPECT_NEAR(mine.localScale.x, 1.044f, 1e-5f);
    EXPECT_NEAR(mine.localScale.z, 1.0f, 1e-6f);
    EXPECT_NEAR(theirs.localScale.y, 1.11f, 1e-5f);
    const glm::vec3 oppHome = theirs.Position();
    // Well above the thirty points that set the player's rim moving, so a sweep that also took
    // hold of the opponent's rim would show within the three seconds.
    game.Find<GoalInCheck>()->Score = 60;
    game.Seconds(3.0f);
    EXPECT_EQ(theirs.Position(), oppHome) << "nothing moves the opponent's rim";
}

// --- scoreboard and the opponent's score -------------------------------------------------------------------

struct BoardCase {
    // One row holds the names and match counts put into the data and the labels the scoreboard
    // must make of them.
    const char* myName;
    const char* myShown;
    const char* oppName;
    const char* oppShown;
    int wins, total;
    const char* myRate;
};

// Seven characters fit whole; an eighth cuts the name to its first seven plus three dots, so
// "Eight888" reads "Eight88...". The rate is wins over matches in whole percent: 1 of 3 gives 33%,
// and 0 of 0 must give 0% without a division by zero.
TEST(VersusMatch, ScoreboardCutsNamesAtSevenAndShowsWinRates) {
    const BoardCase cases[] = {
        {"Seven77", "Seven77", "Eight888", "Eight88...", 1, 3, "33%"},
        {"", "", "Ab", "Ab", 0, 0, "0%"},
        {"NineNine9", "NineNin...", "Seven77", "Seven77", 3, 3, "100%"},
    };
    for (const BoardCase& c : cases) {
        Game game({1, Match(1, true, [&](hDataManager& data) {
                       data.sMyName = c.myName;
                       data.sOppName = c.oppName;
                       data.iMultiPlayWinCount = c.wins;
                       data.iMultiTotalCount = c.total;
                       // The opponent's rate arrives as a finished percentage, unlike the
                       // player's, which is worked out from two counts.
                       data.iOppMultiWinRate = 38;
                   })});
        game.LoadMulti();
        EXPECT_EQ(game.TextOf("MyName"), c.myShown);
        EXPECT_EQ(game.TextOf("OppNameText"), c.oppShown);
        EXPECT_EQ(game.TextOf("MyWinRate"), c.myRate);
        EXPECT_EQ(game.TextOf("OppWinRate"), "38%");
    }
}

TEST(VersusMatch, ScoreboardShowsTheOpponentsFlagAndUpgradeIcons) {
    struct Case {
        const char* nation;
        int ball, rim, bonus;
        const char* flag;
        const char* ballIcon;
        const char* rimIcon;
        const char* bonusIcon;
    };
    // Each upgrade has its own top level: ball level 3 already shows the "max" picture, while
    // bonus level 3 still shows "lv3" and only 5 shows "max". A nation without a flag, such as
    // "xx", falls back to the "none" picture.
    const Case cases[] = {
        {"gb", 3, 0, 5, "UI/etc/middle/gb", "UI/3_shop/shop_up_ball_max", "UI/3_shop/shop_up_size_lv0",
         "UI/3_shop/shop_up_coin_max"},
        {"xx", 1, 2, 3, "UI/etc/middle/none", "UI/3_shop/shop_up_ball_lv1", "UI/3_shop/shop_up_size_lv2",
         "UI/3_shop/shop_up_coin_lv3"},
        // Levels out of range keep the scene's pictures.
        {"none", 4, -1, 6, "UI/etc/middle/none", "UI/3_shop/shop_up_ball_lv0", "UI/3_shop/shop_up_size_lv0",
         "UI/3_shop/shop_up_coin_lv0"},
    };
    for (const Case& c : cases) {
        // A fresh game for each row, so pictures left by one row cannot satisfy the next. This
        // matters for the last row, which expects the scene's own pictures.
        Game game({1, Match(4, false, [&](hDataManager& data) {
                       data.sOppNation = c.nation;
                       data.iOppBallUp = c.ball;
                       data.iOppRimUp = c.rim;
                       data.iOppBonusUp = c.bonus;
                   })});
        game.LoadMulti();
        EXPECT_EQ(game.PictureOf("OppNation"), c.flag);
        EXPECT_EQ(game.PictureOf("OppBallUpIcon"), c.ballIcon);
        EXPECT_EQ(game.PictureOf("OppSizeUpIcon"), c.rimIcon);
        EXPECT_EQ(game.PictureOf("OppBonusUpIcon"), c.bonusIcon);
    }
}

TEST(VersusMatch, OpponentScoreHasThreeDigitsAndIgnoresTextThatIsNoNumber) {
    Game game({1, Match(2, false)});
    game.LoadMulti();
    // Large scores are set directly: one relayed goal adds at most 3.
    const std::pair<const char*, const char*> steps[] = {{"set iEnemyScore 4", "004"},
                                                         {"host EnemyScoreView_m NativeAddScore 3", "007"},
                                                         {"host EnemyScoreView_m NativeAddScore two", "007"},
                                                         {"host EnemyScoreView_m NativeAddScore ", "007"},
                                                         {"set iEnemyScore 123", "123"},
                                                         {"set iEnemyScore 1234", "1234"},
                                                         {"host EnemyScoreView_m NativeAddScore 3x", "1234"}};
    // The steps share one game and build on each other: 4 plus a relayed 3 is 7, and "two" and an
    // empty text leave it at 7. "3x" must be refused as a whole; reading its leading 3 would give
    // 1237.
    for (const auto& [line, shown] : steps) {
        // The extra frame lets the label take up the new score before it is read.
        game.Console(std::string(line) + "\nframes 1\n");
        EXPECT_EQ(game.TextOf("EnemyScoreView_m"), shown) << line;
    }
    EXPECT_EQ(game.Data().iEnemyScore, 1234);
}

// Times the centre picture after a goal: a quarter-second fade to the points picture, half a
// second of hold, then the return. The second goal comes 0.6 seconds after the first, inside its
// hold, which would have ended at 0.75.
TEST(VersusMatch, GoalsCrossFadeTheScoreboardCentre) {
    Game game({1, Match(1, true)});
    game.LoadMulti();
    ASSERT_TRUE(game.FramesUntil([&] { return game.Data().bTimeCountStart; }, 60 * 10))
        << "goals count on the clock";
    auto* board = game.Find<ScoreBoard_m>();
    const std::string multi = "UI/1_ingame/scoreboard_info_multi";
    const std::string three = "UI/1_ingame/scoreboard_info_3point";
    const std::string two = "UI/1_ingame/scoreboard_info_2point";
    EXPECT_EQ(game.PictureOf("CenterBasicImg"), multi);

    game.Console("call GoalInCheck AddScore 3\n");
    EXPECT_TRUE(board->bIsGoal);
    EXPECT_TRUE(game.Shown("CenterPointImg"));
    // After the fade the points picture has moved to the basic image and the overlay is hidden
    // again, so the next goal can fade in over it.
    game.Seconds(0.3f); // the quarter-second fade
    EXPECT_EQ(game.PictureOf("CenterBasicImg"), three);
    EXPECT_FALSE(game.Shown("CenterPointImg"));
    game.Seconds(0.3f);
    EXPECT_EQ(game.PictureOf("CenterBasicImg"), three) << "held for half a second";

    // A second goal in the hold restarts the cycle with its own picture.
    game.Console("call GoalInCheck AddScore 2\n");
    game.Seconds(0.3f);
    EXPECT_EQ(game.PictureOf("CenterBasicImg"), two);
    // Now 0.7 seconds after the second goal, just short of the 0.75 at which its hold ends. The
    // first goal's return would have been over long before, so a timer left running would show
    // here.
    game.Seconds(0.4f);
    EXPECT_EQ(game.PictureOf("CenterBasicImg"), two) << "the first goal's return was stopped";
    // At 1.2 seconds after the second goal its hold and the return are both over.
    game.Seconds(0.5f);
    EXPECT_EQ(game.PictureOf("CenterBasicImg"), multi);
    EXPECT_FALSE(board->bIsGoal);

    EXPECT_EQ(game.PlayerScore(), 5);
    EXPECT_EQ(game.TextOf("ScoreText"), "005");
    EXPECT_EQ(game.Data().iStageOneMaxScore, 0) << "versus goals never set a stage's best";
    // Each goal goes to the host once, with its own points in the message and not the running
    // total of 5.
    EXPECT_EQ(game.Sent("505|3|0"), 1);
    EXPECT_EQ(game.Sent("505|2|0"), 1);
}

} // namespace
