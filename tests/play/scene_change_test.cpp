// Once a scene change of the single-player scene is under way (the 0.4-s wait, or an interstitial
// before it), nothing opens the pause (it would stop the wait), and a second leaving request is
// ignored: the first request's scene loads with the run it set up.

#include "tests/play/challenge_fixture.h"

#include <gtest/gtest.h>

namespace {

using challengetest::Level;

void SucceededLevel(hDataManager& data) {
    data.fLeftTime = 0.5f;
    data.iSaveScore = 40; // above the target of 30
    data.iGoalCount = 15;
}

// The run that the scene after the change must show.
struct RunAfter {
    int scene;
    int stageKind;
    int stageLevel;
    int purposeScore;
};

struct LeaveCase {
    const char* name;
    const char* button; // on the success result
    RunAfter expected;
};
const LeaveCase kLeaveCases[] = {
    {"Next", "NextButton", {challengetest::kInGame, 1, 2, 65}},
    {"Retry", "SuccessRetryButton", {challengetest::kInGame, 1, 1, 30}},
    {"Exit", "SuccessExitButton", {challengetest::kMainMenu, 0, 0, 0}},
};

struct Interruption {
    const char* name;
    void (*act)(Level&);
};
const Interruption kInterruptions[] = {
    {"Back key", [](Level& level) { level.Back(); }},
    {"resume check", [](Level& level) { level.Controller()->onResumeCheck(""); }},
    {"pause button", [](Level& level) { level.Click("PauseButton"); }},
};

TEST(ChallengeSceneChange, NoPauseAndNoSecondRequestWhileLeaving) {
    for (const LeaveCase& leave : kLeaveCases) {
        for (const Interruption& interruption : kInterruptions) {
            const std::string name = std::string(leave.name) + " then " + interruption.name;
            Level level(SucceededLevel);
            level.PlayToResult();
            ASSERT_TRUE(level.Shown("successResult")) << name;
            const long long loads = level.SceneLoads();
            ASSERT_TRUE(level.Click(leave.button)) << name;
            level.Frames(5); // within the 0.4 s

            interruption.act(level);
            level.Frames(1);
            EXPECT_FALSE(level.Shown("pausePanel")) << name << ": no pause opens";
            EXPECT_FLOAT_EQ(level.TimeScale(), 1.0f) << name << ": the scene change's wait runs on";
            // Exit -> Yes from that pause, had it opened; and the request itself, as a second button.
            EXPECT_FALSE(level.Click("ExitButton")) << name;
            level.Controller()->ExitYes(false);

            ASSERT_TRUE(level.FramesUntilSceneLoad(60)) << name;
            level.Frames(2);
            EXPECT_EQ(level.SceneLoads(), loads + 1) << name << ": one scene change";
            hDataManager& data = level.Data();
            EXPECT_EQ(level.Scene(), leave.expected.scene) << name;
            EXPECT_EQ(data.iStageKind, leave.expected.stageKind) << name;
            EXPECT_EQ(data.iStageLevel, leave.expected.stageLevel) << name;
            EXPECT_EQ(data.iPurposeScore, leave.expected.purposeScore) << name;
            if (leave.expected.scene == challengetest::kInGame) {
                EXPECT_EQ(level.TextOf("LevelNumber"), std::to_string(leave.expected.stageLevel)) << name;
                EXPECT_FALSE(data.bIsPopup) << name;
            }
            EXPECT_TRUE(level.engine->log().Contains("ExitYes: a scene change is already under way; ignored"))
                << name;
        }
    }
}

// Leaving from the pause menu (Retry -> Yes) is a scene change too: a second confirmation in the wait
// changes nothing, and the new level starts with its pad and clock as usual.
TEST(ChallengeSceneChange, RetryFromThePauseIsNotOvertakenByAnExit) {
    Level level;
    level.WaitForClock();
    ASSERT_TRUE(level.Click("PauseButton"));
    ASSERT_TRUE(level.Click("RetryButton"));
    ASSERT_TRUE(level.Click("RealRetryPopupYes"));
    level.Frames(3);
    level.Back();
    level.Controller()->ExitYes(true);
    ASSERT_TRUE(level.FramesUntilSceneLoad(60));
    level.Frames(2);
    EXPECT_EQ(level.Scene(), challengetest::kInGame);
    EXPECT_EQ(level.Data().iStageKind, 1);
    EXPECT_EQ(level.Data().iStageLevel, 1);
    EXPECT_FALSE(level.Shown("pausePanel"));
    level.WaitForClock();
}

} // namespace
