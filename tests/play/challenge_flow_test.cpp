// The match flow of a level in the real single-player scene: the level table through NextChallenge,
// the clock's ticks, the Back key table, the pause and its confirmations, leaving and retrying with the
// run's coins, and the interstitial points.

#include "platform/audio/AudioSource.h"
#include "play/IngameBgm.h"
#include "tests/play/challenge_fixture.h"

#include <cmath>

namespace {

using challengetest::Level;

// A level whose clock runs out half a second after the opening, so that its result comes quickly.
void ShortLevel(hDataManager& data) {
    // The fixture has already applied FirstLevel, so this changes the clock alone: target 30,
    // stage 1 and sound on still hold unless a test overrides them.
    data.fLeftTime = 0.5f;
}

// --- the level table ---------------------------------------------------------------------------------

struct LevelRow {
    // Compared with iStageLevel, and also with the number of scene loads so far, so the rows must
    // start at 1 and rise by one.
    int level;
    int target;
    float seconds;
    // From level 2 on this is the previous speed times 1.03, held at 0.8: 0.4 becomes 0.412, then
    // 0.42436, which is listed as 0.4244.
    float rimSpeed; // to four places
};

// Targets rise unevenly up to 220 at level 5 and by 60 a level after that, while the time falls by
// 5 s a level from 40 to 20 and stays there. The speed before capping would be about 0.813 at
// level 25, so that is the first row at the cap; level 26 shows that it stays there.
constexpr LevelRow kLevelTable[] = {
    {1, 30, 40, 0.4f},       {2, 65, 35, 0.412f},     {3, 120, 30, 0.4244f},   {4, 160, 25, 0.4371f},
    {5, 220, 20, 0.4502f},   {6, 280, 20, 0.4637f},   {7, 340, 20, 0.4776f},   {8, 400, 20, 0.4919f},
    {9, 460, 20, 0.5067f},   {10, 520, 20, 0.5219f},  {11, 580, 20, 0.5376f},  {12, 640, 20, 0.5537f},
    {13, 700, 20, 0.5703f},  {14, 760, 20, 0.5874f},  {15, 820, 20, 0.6050f},  {16, 880, 20, 0.6232f},
    {17, 940, 20, 0.6419f},  {18, 1000, 20, 0.6611f}, {19, 1060, 20, 0.6810f}, {20, 1120, 20, 0.7014f},
    {21, 1180, 20, 0.7224f}, {22, 1240, 20, 0.7441f}, {23, 1300, 20, 0.7664f}, {24, 1360, 20, 0.7894f},
    {25, 1420, 20, 0.8f},    {26, 1480, 20, 0.8f},
};

// Plays the whole table in one fixture: each pass checks the current level, raises the score,
// calls NextChallenge and waits for the reload. An error in one level's step therefore carries
// over into the rows after it.
TEST(ChallengeLevels, NextChallengeWalksTheLevelTableUpToTheRimSpeedCap) {
    Level level;
    // Both values differ from the 0 and 1 that FirstLevel sets, so a step that reset them instead
    // of carrying them on would show up in the first reloaded level.
    level.Data().iGoalCount = 9;
    level.Data().diaContinueCount = 3;
    for (const LevelRow& row : kLevelTable) {
        SCOPED_TRACE("level " + std::to_string(row.level));
        hDataManager& data = level.Data();
        EXPECT_EQ(data.iStageLevel, row.level);
        EXPECT_EQ(data.iPurposeScore, row.target);
        EXPECT_EQ(data.fLeftTime, row.seconds);
        if (row.level >= 25) {
            EXPECT_EQ(data.fRimSpeed, 0.8f); // exactly the cap, from level 25 on
        } else {
            // Rounding the table to four places can be off by 5e-5; the rest of the tolerance
            // absorbs the float error of the repeated multiplication.
            EXPECT_NEAR(data.fRimSpeed, row.rimSpeed, 6e-5f);
        }
        // The run's score goes on into the next level; the goals and the continue count run on.
        EXPECT_EQ(level.Goal()->Score, 10 * (row.level - 1));
        EXPECT_EQ(data.iGoalCount, 9);
        EXPECT_EQ(data.diaContinueCount, 3);

        // Each pass adds 10, so level 3 starts with 20. The score stays far below the targets,
        // which shows that NextChallenge itself does not ask whether the level was won.
        level.Goal()->Score += 10;
        level.Controller()->NextChallenge();
        EXPECT_EQ(level.TimeScale(), 1.0f);
        EXPECT_FALSE(data.bIsPopup);
        level.Frames(23); // 0.4 s of scaled time has not passed yet
        // The fixture's own load counts as the first, so at level 1 the count is still 1 here.
        // This has to come before FramesUntilSceneLoad, which takes the current count as its base
        // and would miss a load that came too early.
        EXPECT_EQ(level.SceneLoads(), row.level);
        ASSERT_TRUE(level.FramesUntilSceneLoad(10));
        // Gives the new scene its first frame before the next pass looks up its Goal and
        // Controller and reads the score.
        level.Frames(1);
    }
}

// --- the clock ---------------------------------------------------------------------------------------

TEST(ChallengeClock, TicksTenTimesFromTenAndAHalfSecondsAndOnlyWithSound) {
    // The silent pass runs the same clock and expects the same time-out, so sound affects what is
    // heard but not how the level ends.
    for (bool sound : {true, false}) {
        SCOPED_TRACE(sound ? "sound on" : "sound off");
        Level level([sound](hDataManager& data) {
            // Starts half a second above the first tick, so the test can see the clock cross 10
            // instead of beginning below it.
            data.fLeftTime = 10.5f;
            data.bIsSound = sound;
        });
        level.WaitForClock();
        if (sound) {
            ASSERT_TRUE(level.FramesUntil([&] { return level.Plays("Audio/12") == 1; }, 60));
            EXPECT_LT(level.Data().fLeftTime, 10.0f); // the first tick comes as the clock drops below 10
            // The clock is read after the frame that ticked, so it may already be a little under
            // 10; two frames of 1/60 s put the lower limit at about 9.967.
            EXPECT_GT(level.Data().fLeftTime, 10.0f - 2 * challengetest::kFrame);
        }
        // 720 frames are 12 s, enough for the remaining 10 s or, in the silent pass, for the full
        // 10.5 s.
        ASSERT_TRUE(level.FramesUntil([&] { return level.Shown("_TimeOutPanel"); }, 60 * 12));
        EXPECT_EQ(level.Plays("Audio/12"), sound ? 10 : 0);
        EXPECT_EQ(level.Plays("Audio/9"), sound ? 1 : 0); // the whistle
        EXPECT_LE(level.Data().fLeftTime, 0.0f);
        EXPECT_FALSE(level.Data().bTimeCountStart);
        // The clock is now at or below zero and stopped, so a further second would reveal a tick
        // that depended on the remaining time alone.
        level.Seconds(1.0f);
        EXPECT_EQ(level.Plays("Audio/12"), sound ? 10 : 0) << "no tick after the time-out";
    }
}

TEST(ChallengeClock, StandsStillWhilePaused) {
    Level level;
    level.WaitForClock();
    ASSERT_TRUE(level.Click("PauseButton"));
    // Read after the pause click, so time spent before the pause took hold does not count against
    // the exact comparison below.
    const float left = level.Data().fLeftTime;
    level.Seconds(2.0f);
    EXPECT_EQ(level.Data().fLeftTime, left);
    ASSERT_TRUE(level.Click("ResumeButton"));
    level.Seconds(1.0f);
    // The tolerance is just over one frame (1/60 s is about 0.0167), so the clock may be one frame
    // off but may not catch up on the two paused seconds.
    EXPECT_NEAR(level.Data().fLeftTime, left - 1.0f, 0.02f);
}

// Stage kind 2 selects iStageTwoMaxScore as the best to raise: from 4 to the score of 9, in the
// live state and in the save. The new-best flag is cleared as the mark is shown, so it is used up
// by this time-out.
TEST(ChallengeTimeOut, SavesTheRaisedBestAndShowsTheNewBestMarkOnce) {
    Level level([](hDataManager& data) {
        ShortLevel(data);
        data.iStageKind = 2;
        data.iStageTwoMaxScore = 4;
        data.bHighScoreNew = true;
    });
    // Set on the scene's goal object before the clock runs out, because the time-out works with
    // the score found there.
    level.Goal()->Score = 9;
    ASSERT_TRUE(level.FramesUntil([&] { return level.Shown("_TimeOutPanel"); }, 600));
    EXPECT_TRUE(level.Shown("ResultNewimage"));
    EXPECT_FALSE(level.Data().bHighScoreNew);
    EXPECT_EQ(level.Data().iStageTwoMaxScore, 9);
    EXPECT_EQ(level.Saved()->iStageTwoMaxScore, 9);
    EXPECT_EQ(level.PictureOf("CenterInfo"), "UI/1_ingame/scoreboard_info_over");
}

TEST(ChallengeTimeOut, AScoreEqualToTheTargetSucceedsAndOneBelowFails) {
    // The target is 30, so these are the two scores on either side of the boundary. Each gets a
    // fresh level, since the result leaves the time scale at 0 and the popup flag set.
    for (int score : {29, 30}) {
        Level level(ShortLevel);
        level.Goal()->Score = score;
        level.PlayToResult();
        EXPECT_EQ(level.Shown("successResult"), score == 30);
        EXPECT_EQ(level.Shown("failResult"), score == 29);
        EXPECT_FALSE(level.Shown("retryObj"));
        EXPECT_FALSE(level.Shown("_TimeOutPanel"));
        EXPECT_EQ(level.TimeScale(), 0.0f);
        EXPECT_TRUE(level.Data().bIsPopup);
        // A failed level first offers a continue, and the choice between retry and exit stays
        // hidden until that offer ends. PlayToResult stops as soon as the panel shows, so the
        // count is still at its full 1.
        if (score == 29) {
            EXPECT_TRUE(level.Shown("continueObj"));
            EXPECT_EQ(level.Data().continueTime, 1.0f);
        }
    }
}

// --- the Back key ------------------------------------------------------------------------------------

struct BackKeyRow {
    // Also becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    // Runs after FirstLevel and before the scene loads, so it holds only what differs from a
    // normal first level.
    std::function<void(hDataManager&)> setUp;
    std::function<void(Level&)> reach;  // brings the scene into the row's situation
    std::function<void(Level&)> expect; // what the Back key did
};

// GoogleTest prints a parameter through this operator; without it a failing row would be reported
// as raw bytes.
std::ostream& operator<<(std::ostream& out, const BackKeyRow& row) {
    return out << row.name;
}

// Needs a level that fails and a player without enough diamonds, as PoorShortLevel prepares. An
// assertion that fails in here returns from this helper alone, so the test body has to check for
// it before going on.
void OpenShortage(Level& level) {
    level.PlayToResult();
    ASSERT_TRUE(level.Click("ContinueButton")); // no diamonds: the shortage question opens
    ASSERT_TRUE(level.Shown("_DiaLackPanel"));
}

// The coins and the stage kind are checked before any further frame runs: the run is settled at
// once, and the menu scene follows after a delay.
void ExpectLeftForTheMenuWithCoins(Level& level, int64_t coins) {
    EXPECT_EQ(level.Data().iCoin, coins);
    EXPECT_EQ(level.Data().iStageKind, 0);
    ASSERT_TRUE(level.FramesUntilSceneLoad(60));
    EXPECT_EQ(level.Scene(), challengetest::kMainMenu);
}

void PoorShortLevel(hDataManager& data) {
    ShortLevel(data);
    // With no diamonds the continue cannot be paid for, so ContinueButton leads to the shortage
    // question.
    data.iDiamond = 0;
}

void ShortLevelWithGoals(hDataManager& data) {
    ShortLevel(data);
    // Starting from zero makes the final balance equal to what the run earned.
    data.iCoin = 0;
    data.iGoalCount = 10; // 20 coins in stage 1
}

// Each row is one situation for the Back key. Several layers can be open at once, as when the
// shortage question lies over the continue offer, so the expectations also check that the layer
// beneath is left as it was.
const BackKeyRow kBackKeyRows[] = {
    {"BuyPopupOfTheShortageCloses", PoorShortLevel,
     [](Level& level) {
         OpenShortage(level);
         ASSERT_TRUE(level.Click("DiaLackYes"));
         ASSERT_TRUE(level.Shown("_DiaBuyPopup"));
     },
     [](Level& level) {
         // One press closes the buy popup together with the shortage layer that holds it, and
         // stops at the continue offer.
         EXPECT_FALSE(level.Shown("_DiaLackPanel"));
         EXPECT_TRUE(level.Shown("continueObj"));
     }},
    {"ShortageQuestionCloses", PoorShortLevel, OpenShortage,
     [](Level& level) {
         EXPECT_FALSE(level.Shown("_DiaLackPanel"));
         EXPECT_TRUE(level.Shown("continueObj"));
     }},
    {"ShortageLayerAloneDoesNothing", PoorShortLevel,
     [](Level& level) {
         OpenShortage(level);
         // Leaves the shortage layer on without its question. Back must then neither close the
         // layer nor act on the continue offer beneath it.
         level.Object("_DiaLackPopup")->SetActive(false);
     },
     [](Level& level) {
         EXPECT_TRUE(level.Shown("_DiaLackPanel"));
         EXPECT_TRUE(level.Shown("continueObj"));
         EXPECT_FALSE(level.FramesUntilSceneLoad(60));
     }},
    {"SuccessLeavesWithTheCoins",
     [](hDataManager& data) {
         ShortLevelWithGoals(data);
         // A score equal to the target succeeds, so a target of 0 lets the level be won without
         // scoring.
         data.iPurposeScore = 0;
     },
     [](Level& level) {
         level.PlayToResult();
         ASSERT_TRUE(level.Shown("successResult"));
     },
     [](Level& level) { ExpectLeftForTheMenuWithCoins(level, 20); }},
    {"ContinueOfferEndsInTwoFrames", ShortLevel, [](Level& level) { level.PlayToResult(); },
     [](Level& level) {
         EXPECT_FALSE(level.Shown("retryObj")); // the Back key's frame empties the bar
         // The emptied bar is noticed one frame later; that frame swaps the offer for the retry
         // choice and sets the count back to 1.
         level.Frames(1);
         EXPECT_TRUE(level.Shown("retryObj"));
         EXPECT_FALSE(level.Shown("continueObj"));
         EXPECT_EQ(level.Data().continueTime, 1.0f);
     }},
    {"FailChoiceLeavesWithTheCoins", ShortLevelWithGoals,
     [](Level& level) {
         level.PlayToResult();
         ASSERT_TRUE(level.Click("ContinueCloseButton"));
         // Closing the offer by its button needs frames as well before the retry choice appears,
         // so an immediate check would come too early.
         level.Frames(2);
         ASSERT_TRUE(level.Shown("retryObj"));
     },
     [](Level& level) { ExpectLeftForTheMenuWithCoins(level, 20); }},
    {"AnyOtherResultDoesNothing", ShortLevel,
     [](Level& level) {
         level.PlayToResult();
         // Leaves the result panel up with none of the success, continue or retry parts showing,
         // so no result row applies.
         level.Object("continueObj")->SetActive(false);
     },
     [](Level& level) {
         EXPECT_TRUE(level.Shown("resultPanel"));
         EXPECT_FALSE(level.Shown("retryObj"));
         EXPECT_FALSE(level.FramesUntilSceneLoad(60));
     }},
    {"TimeOutOnlyClicks", ShortLevel,
     [](Level& level) {
         level.WaitForClock();
         // The clock holds half a second, so 2 s are ample; the press has to fall between the
         // time-out and the result.
         ASSERT_TRUE(level.FramesUntil([&] { return level.Shown("_TimeOutPanel"); }, 120));
     },
     [](Level& level) {
         EXPECT_FALSE(level.Shown("pausePanel"));
         EXPECT_EQ(level.TimeScale(), 1.0f);
         EXPECT_TRUE(level.Shown("_TimeOutPanel"));
     }},
    {"RetryConfirmationReturnsToThePauseMenu", challengetest::FirstLevel,
     [](Level& level) {
         level.WaitForClock();
         ASSERT_TRUE(level.Click("PauseButton"));
         ASSERT_TRUE(level.Click("RetryButton"));
         ASSERT_TRUE(level.Shown("RealRetryPopup"));
     },
     [](Level& level) {
         // Back undoes one layer only: the menu returns, while time stays stopped and touches stay
         // blocked because the game is still paused.
         EXPECT_TRUE(level.Shown("pausePopup"));
         EXPECT_FALSE(level.Shown("RealRetryPopup"));
         EXPECT_TRUE(level.Data().bIsPopup);
         EXPECT_EQ(level.TimeScale(), 0.0f);
     }},
    {"ExitConfirmationReturnsToThePauseMenu", challengetest::FirstLevel,
     [](Level& level) {
         level.WaitForClock();
         ASSERT_TRUE(level.Click("PauseButton"));
         ASSERT_TRUE(level.Click("ExitButton"));
         ASSERT_TRUE(level.Shown("RealExitPopup"));
     },
     [](Level& level) {
         EXPECT_TRUE(level.Shown("pausePopup"));
         EXPECT_FALSE(level.Shown("RealExitPopup"));
         EXPECT_TRUE(level.Data().bIsPopup);
         EXPECT_EQ(level.TimeScale(), 0.0f);
     }},
    {"PlayOpensThePause", challengetest::FirstLevel, [](Level& level) { level.WaitForClock(); },
     [](Level& level) {
         // With no layer open, Back does the same as the pause button.
         EXPECT_TRUE(level.Shown("pausePanel"));
         EXPECT_TRUE(level.Shown("pausePopup"));
         EXPECT_EQ(level.TimeScale(), 0.0f);
     }},
    {"PauseMenuClosesThePause", challengetest::FirstLevel,
     [](Level& level) {
         level.WaitForClock();
         ASSERT_TRUE(level.Click("PauseButton"));
     },
     [](Level& level) {
         EXPECT_FALSE(level.Shown("pausePanel"));
         EXPECT_FALSE(level.Data().bIsPopup);
         EXPECT_EQ(level.TimeScale(), 1.0f);
     }},
};

class ChallengeBackKey : public ::testing::TestWithParam<BackKeyRow> {};

// Brings a fresh level into the row's situation, presses Back for one frame and hands over to the
// row's checks. Rows that need more frames run them in their own expect function.
TEST_P(ChallengeBackKey, ActsOnTheFirstRowThatApplies) {
    const BackKeyRow& row = GetParam();
    Level level(row.setUp);
    row.reach(level);
    // A failed assertion inside reach leaves only that function. Without this check the Back key
    // would be pressed in the wrong situation and the later failures would mislead.
    if (HasFatalFailure())
        return;
    // Counted after reach, since the buttons clicked on the way there may have played the same
    // sound.
    const int clicks = level.Plays("Audio/1");
    level.Back();
    // At least one more, not exactly one, because the action that Back triggers may play a click
    // of its own.
    EXPECT_GE(level.Plays("Audio/1"), clicks + 1) << "the Back key clicks first";
    row.expect(level);
}

INSTANTIATE_TEST_SUITE_P(Table, ChallengeBackKey, ::testing::ValuesIn(kBackKeyRows),
                         [](const ::testing::TestParamInfo<BackKeyRow>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and no duplicates.
                             return std::string(info.param.name);
                         });

// --- pause and confirmations ---------------------------------------------------------------------------

TEST(ChallengePause, OpensWithTheMiddleBannerAndClosesWithTheTopBanner) {
    // The second argument starts the ads before the scene loads; without it there would be no
    // banners to compare.
    Level level(challengetest::FirstLevel, true);
    level.WaitForClock();
    ASSERT_NE(level.TopBanner(), nullptr);
    ASSERT_NE(level.MiddleBanner(), nullptr);
    EXPECT_TRUE(level.TopBanner()->visible) << "the top banner shows when the scene is created";

    ASSERT_TRUE(level.Click("PauseButton"));
    EXPECT_TRUE(level.Data().bIsPopup);
    EXPECT_EQ(level.TimeScale(), 0.0f);
    EXPECT_FALSE(level.TopBanner()->visible);
    EXPECT_TRUE(level.MiddleBanner()->visible);

    ASSERT_TRUE(level.Click("ResumeButton"));
    EXPECT_FALSE(level.Data().bIsPopup);
    EXPECT_FALSE(level.Shown("pausePanel"));
    EXPECT_EQ(level.TimeScale(), 1.0f);
    EXPECT_TRUE(level.TopBanner()->visible);
    EXPECT_FALSE(level.MiddleBanner()->visible);
}

TEST(ChallengePause, ConfirmationsSwapOverThePauseLayerWithTheOtherClick) {
    Level level;
    level.WaitForClock();
    ASSERT_TRUE(level.Click("PauseButton"));
    // The confirmations use a different sound from the ordinary button click, so it is counted
    // separately and from this point on.
    const int popupClicks = level.Plays("Audio/10");
    ASSERT_TRUE(level.Click("ExitButton"));
    EXPECT_TRUE(level.Shown("pausePanel"));
    EXPECT_FALSE(level.Shown("pausePopup"));
    EXPECT_TRUE(level.Shown("RealExitPopup"));
    EXPECT_FALSE(level.Shown("RealRetryPopup"));
    EXPECT_EQ(level.Plays("Audio/10"), popupClicks + 1);

    // Calls the handler directly while the exit confirmation is still up, to show that opening one
    // confirmation closes the other.
    level.Controller()->PauseRetryClick();
    EXPECT_TRUE(level.Shown("RealRetryPopup"));
    EXPECT_FALSE(level.Shown("RealExitPopup"));
}

TEST(ChallengePause, ExitNoByKind) {
    struct Case {
        int kind;
        bool popup;      // bIsPopup afterwards
        bool pauseShown; // the pause layer and menu
        float timeScale;
    };
    // Kind 1 ends the pause completely and kind 0 goes back to the pause menu. Any other value,
    // here 7, also shows the menu with time stopped but clears bIsPopup.
    const Case cases[] = {{1, false, false, 1.0f}, {0, true, true, 0.0f}, {7, false, true, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        Level level;
        level.WaitForClock();
        ASSERT_TRUE(level.Click("PauseButton"));
        ASSERT_TRUE(level.Click("ExitButton"));
        // Called directly so that every kind can be tried, whatever value the scene's buttons
        // pass.
        level.Controller()->ExitNo(c.kind);
        EXPECT_EQ(level.Data().bIsPopup, c.popup);
        EXPECT_EQ(level.Shown("pausePanel"), c.pauseShown);
        EXPECT_EQ(level.TimeScale(), c.timeScale);
        EXPECT_FALSE(level.Shown("RealExitPopup"));
        EXPECT_FALSE(level.Shown("RealRetryPopup"));
    }
}

// The scene's own buttons must give the result of kind 0 in the test above: menu back, time
// stopped, popup flag still set.
TEST(ChallengePause, TheDeclineButtonsReturnToThePauseMenuWithTouchesStillBlocked) {
    for (const char* confirmation : {"ExitButton", "RetryButton"}) {
        SCOPED_TRACE(confirmation);
        Level level;
        level.WaitForClock();
        ASSERT_TRUE(level.Click("PauseButton"));
        ASSERT_TRUE(level.Click(confirmation));
        ASSERT_TRUE(
            level.Click(std::string(confirmation) == "ExitButton" ? "RealExitPopupNo" : "RealRetryPopupNo"));
        EXPECT_TRUE(level.Shown("pausePopup"));
        EXPECT_TRUE(level.Data().bIsPopup);
        EXPECT_EQ(level.TimeScale(), 0.0f);
    }
}

TEST(ChallengePause, ResumeCheckPausesOnlyAPlayingLevel) {
    Level level;
    level.WaitForClock();
    // The text argument has no effect: this call and the one with an empty string follow the same
    // rules.
    level.Controller()->onResumeCheck("ignored");
    EXPECT_TRUE(level.Shown("pausePanel"));
    level.Controller()->onResumeCheck("");
    EXPECT_TRUE(level.Shown("pausePanel")) << "a second check does not close the pause";

    ASSERT_TRUE(level.Click("ResumeButton"));
    // Resuming has cleared the popup flag and closed the panel, so the stopped time scale is the
    // one thing left that can hold the pause back.
    level.engine->time().timeScale = 0.0f;
    level.Controller()->onResumeCheck("");
    EXPECT_FALSE(level.Shown("pausePanel")) << "nothing while the time scale is 0";
}

TEST(ChallengePause, ResumeCheckReachesTheControllerByItsObjectName) {
    Level level;
    level.WaitForClock();
    // Object and method are found by these strings, so renaming either one breaks the call without
    // a compile error.
    EXPECT_EQ(
        level.engine->operations().CallOnObjectNamed(*level.engine, "InGameButton", "onResumeCheck", "x"), 1);
    EXPECT_TRUE(level.Shown("pausePanel"));
}

// --- leaving and retrying -------------------------------------------------------------------------------

void FiftyGoalsAtBonusOne(hDataManager& data) {
    ShortLevel(data);
    data.iCoin = 1000;
    // 50 goals at 2 coins each in stage 1 make 100 coins before the bonus.
    data.iGoalCount = 50;
    data.iBonusCoinUP = 1;
}

// Follows the whole way out: the coins are credited, the run is cleared and saved, the banners are
// hidden, and the scene changes only afterwards.
TEST(ChallengeLeave, ExitWithCoinsCreditsTheRunClearsItSavesAndLoadsTheMenu) {
    Level level(FiftyGoalsAtBonusOne, true);
    level.PlayToResult();
    ASSERT_TRUE(level.Click("ContinueCloseButton"));
    level.Frames(2);
    ASSERT_TRUE(level.Click("FailExitButton"));

    hDataManager& data = level.Data();
    // The float 1.05f lies slightly below 1.05, so the product ends just under 105 and truncates
    // to 104, added to the 1000. Rounding, or calculating in another precision or order, could
    // give 1105.
    EXPECT_EQ(data.iCoin, 1104); // truncate(1.05f * 100)
    EXPECT_EQ(data.iStageKind, 0);
    EXPECT_EQ(data.iStageLevel, 0);
    EXPECT_EQ(data.fLeftTime, 0.0f);
    EXPECT_EQ(data.iPurposeScore, 0);
    EXPECT_EQ(data.iGoalCount, 0);
    EXPECT_EQ(data.iSaveScore, 0);
    // The rim speed returns to its starting value and not to zero like the other run fields.
    EXPECT_EQ(data.fRimSpeed, 0.4f);
    EXPECT_FALSE(data.bTimeCountStart);
    EXPECT_EQ(level.Saved()->iCoin, 1104);
    EXPECT_FALSE(level.TopBanner()->visible);
    EXPECT_FALSE(level.MiddleBanner()->visible);
    // The result screen had stopped time, and the delay before the load counts scaled time, so it
    // would never pass if the scale stayed at 0.
    EXPECT_EQ(level.TimeScale(), 1.0f);

    level.Frames(23);
    EXPECT_EQ(level.Scene(), challengetest::kInGame) << "the menu loads 0.4 s later";
    ASSERT_TRUE(level.FramesUntilSceneLoad(5));
    EXPECT_EQ(level.Scene(), challengetest::kMainMenu);
    EXPECT_FALSE(data.bIsPopup);
}

TEST(ChallengeLeave, ExitWithoutCoinsStillClearsTheRunAndSaves) {
    Level level(FiftyGoalsAtBonusOne);
    level.WaitForClock();
    ASSERT_TRUE(level.Click("PauseButton"));
    ASSERT_TRUE(level.Click("ExitButton"));
    ASSERT_TRUE(level.Click("RealExitPopupYes")); // the confirmation forfeits the run's coins
    // The 50 goals would have been worth 104 coins; the balance stays at 1000 although the run is
    // cleared and saved.
    EXPECT_EQ(level.Data().iCoin, 1000);
    EXPECT_EQ(level.Data().iGoalCount, 0);
    EXPECT_EQ(level.Saved()->iStageKind, 0);
    ASSERT_TRUE(level.FramesUntilSceneLoad(30));
    EXPECT_EQ(level.Scene(), challengetest::kMainMenu);
}

TEST(ChallengeLeave, RetryFromTheResultCreditsCountsAPlayAndRestartsAtLevelOne) {
    Level level([](hDataManager& data) {
        ShortLevel(data);
        data.iStageKind = 3;
        data.iStageLevel = 4;
        data.iPurposeScore = 160;
        // 150 is below the target of 160, so the level fails and leads to the retry choice.
        data.iSaveScore = 150;
        data.iCoin = 0;
        data.iGoalCount = 12;
        data.iBonusCoinUP = 2;
        data.diaContinueCount = 3;
        data.iReviewCount = 7;
        data.fRimSpeed = 0.45f;
    });
    level.PlayToResult();
    ASSERT_TRUE(level.Click("ContinueCloseButton"));
    level.Frames(2);
    ASSERT_TRUE(level.Click("FailRetryButton"));

    hDataManager& data = level.Data();
    // 12 goals at 4 coins each in stage 3 make 48; times 1.07 that is 51.36, cut to 51.
    EXPECT_EQ(data.iCoin, 51); // truncate(1.07f * 48)
    // Unlike leaving for the menu, a retry keeps the stage and sets up its first level again.
    EXPECT_EQ(data.iStageKind, 3);
    EXPECT_EQ(data.iStageLevel, 1);
    EXPECT_EQ(data.fLeftTime, 40.0f);
    EXPECT_EQ(data.iPurposeScore, 30);
    EXPECT_EQ(data.iGoalCount, 0);
    EXPECT_EQ(data.iSaveScore, 0);
    EXPECT_EQ(data.fRimSpeed, 0.4f);
    EXPECT_EQ(data.diaContinueCount, 1);
    // A retry from the result counts as another play, and the new count is in the save too.
    EXPECT_EQ(data.iReviewCount, 8);
    EXPECT_EQ(level.Saved()->iCoin, 51);
    EXPECT_EQ(level.Saved()->iReviewCount, 8);
    EXPECT_FALSE(level.Shown("resultPanel"));

    ASSERT_TRUE(level.FramesUntilSceneLoad(30));
    EXPECT_EQ(level.Scene(), challengetest::kInGame);
    level.Frames(1);
    EXPECT_EQ(level.Goal()->Score, 0);
}

TEST(ChallengeLeave, RetryFromThePauseForfeitsTheCoinsAndSavesNothing) {
    Level level([](hDataManager& data) {
        data.iCoin = 500;
        data.iGoalCount = 40;
        data.iStageLevel = 3;
        data.diaContinueCount = 2;
        data.iReviewCount = 3;
    });
    level.WaitForClock();
    level.Data().iDiamond = 4321; // a change that only a save would carry to the file
    ASSERT_TRUE(level.Click("PauseButton"));
    ASSERT_TRUE(level.Click("RetryButton"));
    ASSERT_TRUE(level.Click("RealRetryPopupYes"));

    hDataManager& data = level.Data();
    // The 40 goals are forfeited, and unlike the retry from the result this one does not raise
    // iReviewCount.
    EXPECT_EQ(data.iCoin, 500);
    EXPECT_EQ(data.iGoalCount, 0);
    EXPECT_EQ(data.iStageLevel, 1);
    EXPECT_EQ(data.diaContinueCount, 1);
    EXPECT_EQ(data.iReviewCount, 3);
    // The save still lacks the changed diamond count, which shows that this path wrote no file.
    EXPECT_NE(level.Saved()->iDiamond, 4321);
    EXPECT_FALSE(level.Shown("pausePanel"));
    EXPECT_FALSE(level.Shown("RealRetryPopup"));
    ASSERT_TRUE(level.FramesUntilSceneLoad(30));
    EXPECT_EQ(level.Scene(), challengetest::kInGame);
    // The restarted level opens like any other: its clock waits for the pad.
    level.Seconds(1.5f);
    EXPECT_FALSE(data.bTimeCountStart);
    EXPECT_EQ(data.fLeftTime, 40.0f);
    level.WaitForClock();
    level.Seconds(1.0f);
    EXPECT_LT(data.fLeftTime, 40.0f);
}

TEST(ChallengeLeave, OutOfRangeStageOrBonusCreditsNothing) {
    // The unary plus turns each lambda into a plain function pointer; two lambdas have different
    // types and could not share one braced list.
    for (auto setUp : {+[](hDataManager& data) { data.iStageKind = 0; },
                       +[](hDataManager& data) { data.iBonusCoinUP = 6; }}) {
        Level level([setUp](hDataManager& data) {
            data.iCoin = 10;
            data.iGoalCount = 20;
            setUp(data);
        });
        // Asks for the coins, yet stage kind 0 and bonus 6 both lie outside the valid range, so
        // the balance stays at 10.
        level.Controller()->ExitYes(true);
        EXPECT_EQ(level.Data().iCoin, 10);
    }
}

// --- interstitials -------------------------------------------------------------------------------------

struct InterstitialCase {
    const char* name;
    int reviewCount;
    // For NextChallenge the level entered is one higher: 3 here means entering level 4.
    int level;                              // iStageLevel before the operation
    std::function<void(InGameButton&)> act; // the operation
    bool adShown;
    int scene; // loaded after the ad (or at once)
};

// Lets GoogleTest name the case in its messages instead of printing its bytes.
std::ostream& operator<<(std::ostream& out, const InterstitialCase& c) {
    return out << c.name;
}

// An ad needs a play count of at least 50. Leaving and retrying then show one, while moving on
// does so when entering levels 4, 6 and 8 but not 2, 3, 5 or 7. The retry from the result raises
// the count before testing it, so 49 is enough there, whereas the pause retry leaves it at 49 and
// shows nothing.
const InterstitialCase kInterstitialCases[] = {
    {"ExitAt49", 49, 1, [](InGameButton& c) { c.ExitYes(true); }, false, challengetest::kMainMenu},
    {"ExitAt50", 50, 1, [](InGameButton& c) { c.ExitYes(false); }, true, challengetest::kMainMenu},
    {"PauseRetryAt49", 49, 1, [](InGameButton& c) { c.PausePopupReTry(); }, false, challengetest::kInGame},
    {"PauseRetryAt50", 50, 1, [](InGameButton& c) { c.PausePopupReTry(); }, true, challengetest::kInGame},
    {"ResultRetryAt48CountsTo49", 48, 1, [](InGameButton& c) { c.InGameResetReTry(); }, false,
     challengetest::kInGame},
    {"ResultRetryAt49CountsTo50", 49, 1, [](InGameButton& c) { c.InGameResetReTry(); }, true,
     challengetest::kInGame},
    {"EnterLevel2", 50, 1, [](InGameButton& c) { c.NextChallenge(); }, false, challengetest::kInGame},
    {"EnterLevel3", 50, 2, [](InGameButton& c) { c.NextChallenge(); }, false, challengetest::kInGame},
    {"EnterLevel4", 50, 3, [](InGameButton& c) { c.NextChallenge(); }, true, challengetest::kInGame},
    {"EnterLevel5", 50, 4, [](InGameButton& c) { c.NextChallenge(); }, false, challengetest::kInGame},
    {"EnterLevel6", 50, 5, [](InGameButton& c) { c.NextChallenge(); }, true, challengetest::kInGame},
    {"EnterLevel7", 50, 6, [](InGameButton& c) { c.NextChallenge(); }, false, challengetest::kInGame},
    {"EnterLevel8", 50, 7, [](InGameButton& c) { c.NextChallenge(); }, true, challengetest::kInGame},
    {"EnterLevel4At49", 49, 3, [](InGameButton& c) { c.NextChallenge(); }, false, challengetest::kInGame},
};

class ChallengeInterstitial : public ::testing::TestWithParam<InterstitialCase> {};

TEST_P(ChallengeInterstitial, ShowsOnlyAtItsPointsAndTheSceneChangeWaitsForItsClose) {
    const InterstitialCase& c = GetParam();
    Level level(
        [&c](hDataManager& data) {
            data.iReviewCount = c.reviewCount;
            data.iStageLevel = c.level;
        },
        true);
    // Kept from before the operation, so showCalls is read from the ad that was ready at that
    // moment.
    dk::FakeAdSdk::FullScreen* ad = level.Interstitial();
    ASSERT_NE(ad, nullptr) << "an interstitial is loaded before the level";
    level.engine->time().timeScale = 0.0f; // as on the result screen
    c.act(*level.Controller());
    EXPECT_EQ(ad->showCalls, c.adShown ? 1 : 0);
    if (c.adShown) {
        // 60 frames are far more than the 0.4 s delay of a scene change, so a change that did not
        // wait for the ad would be seen here.
        EXPECT_FALSE(level.FramesUntilSceneLoad(60)) << "the scene waits while the ad is up";
        // The close report is what releases the flow; the usual delay runs after it, within the 40
        // frames allowed below.
        ad->ReportClosed();
    }
    ASSERT_TRUE(level.FramesUntilSceneLoad(40));
    EXPECT_EQ(level.Scene(), c.scene);
    EXPECT_EQ(level.TimeScale(), 1.0f);
    EXPECT_FALSE(level.Data().bIsPopup);
}

INSTANTIATE_TEST_SUITE_P(Points, ChallengeInterstitial, ::testing::ValuesIn(kInterstitialCases),
                         [](const ::testing::TestParamInfo<InterstitialCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(ChallengeInterstitial, AnAdThatCannotShowLetsTheFlowGoOnAtOnce) {
    // A count of 60 makes an ad due on leaving, but the ads were not started, so the flow must go
    // on without a close report.
    Level level([](hDataManager& data) { data.iReviewCount = 60; }); // no ad was ever loaded
    level.Controller()->ExitYes(false);
    ASSERT_TRUE(level.FramesUntilSceneLoad(30));
    EXPECT_EQ(level.Scene(), challengetest::kMainMenu);
}

TEST(ChallengeInterstitial, TheNextLevelTakesItsRimSpeedOnlyWhenTheAdCloses) {
    Level level(
        [](hDataManager& data) {
            data.iReviewCount = 50;
            // Moving on from level 3 enters level 4, one of the points where an ad is shown.
            data.iStageLevel = 3;
        },
        true);
    level.Controller()->NextChallenge();
    EXPECT_EQ(level.Data().fRimSpeed, 0.4f);
    level.Interstitial()->ReportClosed();
    // One frame is enough for the speed to change, well before the delayed scene load.
    level.Frames(1);
    EXPECT_EQ(level.Data().fRimSpeed, 0.4f * 1.03f);
}

// --- small buttons -------------------------------------------------------------------------------------

TEST(ChallengeButtons, ShareAndBuyReachTheHost) {
    Level level(ShortLevel);
    ASSERT_TRUE(level.Click("PauseButton"));
    ASSERT_TRUE(level.Click("ShareButton"));
    level.Controller()->BuyDiamond(3);
    // The fixture discards the messages of the level's start, so the list must hold exactly these
    // two in this order. The 3 given to BuyDiamond is the second field of its message.
    EXPECT_EQ(level.Host().TakeNewMessages(), (std::vector<std::string>{"112|0|0", "125|3|0"}));
}

TEST(ChallengeButtons, SoundButtonTogglesWithoutAClickAndPlaysTheStageMusic) {
    Level level([](hDataManager& data) {
        data.iStageKind = 5;
        data.bIsSound = false;
    });
    EXPECT_EQ(level.PictureOf("SoundButton"), "UI/4_sidemenu/side_bt_soundoff");
    EXPECT_EQ(level.Plays("Audio/t5"), 0) << "no music with sound off";
    ASSERT_TRUE(level.Click("PauseButton")); // silent: sound is off
    ASSERT_TRUE(level.Click("SoundButton"));
    EXPECT_TRUE(level.Data().bIsSound);
    EXPECT_TRUE(level.Saved()->bIsSound);
    EXPECT_EQ(level.PictureOf("SoundButton"), "UI/4_sidemenu/side_bt_soundon");
    // Switching the sound on starts the music of the current stage, kind 5, without reloading the
    // scene.
    EXPECT_TRUE(level.Audio().IsClipPlaying("Audio/t5"));
    EXPECT_EQ(level.Plays("Audio/1"), 0) << "the toggle plays no click";
    // Confirms that the button sound object does hold the click clip, so the zero count above
    // means it was not played and not that another clip was in use.
    EXPECT_EQ(level.Object("_ButtonSound")->GetComponent<dk::AudioSource>()->ClipPath(), "Audio/1");

    ASSERT_TRUE(level.Click("SoundButton"));
    EXPECT_FALSE(level.Data().bIsSound);
    EXPECT_EQ(level.PictureOf("SoundButton"), "UI/4_sidemenu/side_bt_soundoff");
    EXPECT_EQ(level.Plays("Audio/1"), 0);
}

TEST(ChallengeStage, EachStageKindCreatesItsSetUpWithItsMusic) {
    struct Case {
        int kind;
        const char* setUp;
        const char* music;
    };
    // Kinds 1 to 6 each have their own set-up and music; 0 and 9 lie outside that range and fall
    // back to those of stage one.
    const Case cases[] = {{1, "stage_one", "Audio/t1"},   {2, "stage_two", "Audio/t2"},
                          {3, "stage_three", "Audio/t3"}, {4, "stage_four", "Audio/t4"},
                          {5, "stage_five", "Audio/t5"},  {6, "stage_six", "Audio/t6"},
                          {0, "stage_one", "Audio/t1"},   {9, "stage_one", "Audio/t1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("stage kind " + std::to_string(c.kind));
        Level level([&c](hDataManager& data) { data.iStageKind = c.kind; });
        dk::GameObject* setUp = level.engine->Find(c.setUp);
        ASSERT_NE(setUp, nullptr);
        EXPECT_EQ(setUp->transform().Position(), glm::vec3(0.0f));
        // Exactly one music object may exist, so no second stage set-up was created alongside the
        // chosen one.
        EXPECT_EQ(level.engine->FindObjectsOfType<IngameBgm>().size(), 1u);
        EXPECT_TRUE(level.Audio().IsClipPlaying(c.music));
        EXPECT_EQ(level.PictureOf("SoundButton"), "UI/4_sidemenu/side_bt_soundon");
    }
}

} // namespace
