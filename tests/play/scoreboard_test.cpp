// The scoreboard of the single-player scene: the centre pictures with their cross-fade and the return
// to the target, the level and target numbers on them, the blinking time-out picture and the score and
// time formats.

#include "platform/engine/Operations.h"
#include "scenes/CourtBuilder.h"
#include "tests/play/challenge_fixture.h"

#include <vector>

namespace {

using challengetest::kFrame;
using challengetest::Level;

constexpr const char* k2Point = "UI/1_ingame/scoreboard_info_2point";
constexpr const char* k3Point = "UI/1_ingame/scoreboard_info_3point";
constexpr const char* kLevelPicture = "UI/1_ingame/scoreboard_info_lv";
constexpr const char* kNew = "UI/1_ingame/scoreboard_info_new";
constexpr const char* kOver = "UI/1_ingame/scoreboard_info_over";
constexpr const char* kTarget = "UI/1_ingame/scoreboard_info_target";

// One step of a picture sequence: an event at a time, or a look at the scoreboard then.
struct Step {
    // The first four kinds call the scoreboard and check nothing; a Look checks and calls nothing,
    // so a sequence tests something only through its looks.
    enum class Kind { TwoPoints, ThreePoints, NewBest, TimeOver, Look };
    float at; // seconds after the sequence starts
    Kind kind = Kind::Look;
    const char* picture = nullptr; // the picture of CenterInfo (for a look)
    // The two flags together tell the state: both false before the first goal, goal alone from a
    // goal until the return has ended, finish alone once the target is back, and both true after
    // the time-over.
    bool goal = false;             // bIsGoal (for a look)
    bool finish = false;           // bIsFinish (for a look)
};

struct Sequence {
    const char* name;
    // The times must not go down, because the test advances by the difference to the step before.
    // Two steps at the same time run with no frame between them.
    std::vector<Step> steps;
};

// GoogleTest prints a failed parameter through this operator, so the message carries the
// sequence's name instead of a dump of its bytes.
std::ostream& operator<<(std::ostream& out, const Sequence& s) {
    return out << s.name;
}

using K = Step::Kind;
Step Look(float at, const char* picture, bool goal, bool finish) {
    return {at, K::Look, picture, goal, finish};
}
// The picture stays null and both flags stay false, which is harmless because only a look reads
// them.
Step Event(float at, K kind) {
    return {at, kind};
}

// A fade takes 0.25 s, the return waits 0.5 s after it and fades for 0.25 s more.
const Sequence kSequences[] = {
    {"LevelPictureUntilTheFirstGoal",
     {Look(0.0f, kLevelPicture, false, false), Look(3.0f, kLevelPicture, false, false)}},
    {"TwoPointGoalReturnsToTheTarget",
     {Event(0.0f, K::TwoPoints), Look(0.1f, kLevelPicture, true, false), Look(0.3f, k2Point, true, false),
      Look(0.7f, k2Point, true, false), Look(1.1f, kTarget, false, true), Look(4.0f, kTarget, false, true)}},
    {"ThreePointGoalReturnsToTheTarget",
     {Event(0.0f, K::ThreePoints), Look(0.3f, k3Point, true, false), Look(1.1f, kTarget, false, true)}},
    {"NewBestReturnsToTheTarget",
     {Event(0.0f, K::NewBest), Look(0.3f, kNew, true, false), Look(1.1f, kTarget, false, true)}},
    // The second fade goes on from the first one's opacity, so it ends when the first would have.
    {"TwoGoalsWithinAQuarterSecond",
     {Event(0.0f, K::TwoPoints), Event(0.1f, K::ThreePoints), Look(0.28f, k3Point, true, false),
      Look(1.1f, kTarget, false, true)}},
    // A goal while the return waits stops it; its own return comes 0.5 s after its own fade.
    {"GoalDuringTheReturnWait",
     {Event(0.0f, K::TwoPoints), Event(0.5f, K::ThreePoints), Look(0.8f, k3Point, true, false),
      Look(1.2f, k3Point, true, false), Look(1.6f, kTarget, false, true)}},
    {"TimeOverStaysForGood",
     {Event(0.0f, K::TwoPoints), Event(0.5f, K::TimeOver), Look(0.5f, kOver, true, true),
      Look(3.0f, kOver, true, true)}},
    // The clock can run out while a fade is still running: its incoming picture must not replace the
    // time-over picture when it would have ended.
    {"TimeOverDuringAGoalFadeStays",
     {Event(0.0f, K::TwoPoints), Event(0.1f, K::TimeOver), Look(0.1f, kOver, true, true),
      Look(0.5f, kOver, true, true), Look(3.0f, kOver, true, true)}},
    {"TimeOverDuringTheReturnFadeStays",
     {Event(0.0f, K::TwoPoints), Event(0.85f, K::TimeOver), Look(1.2f, kOver, true, true),
      Look(3.0f, kOver, true, true)}},
    {"GoalAfterTheReturnStartsAgain",
     {Event(0.0f, K::TwoPoints), Event(1.5f, K::ThreePoints), Look(1.8f, k3Point, true, false),
      Look(2.6f, kTarget, false, true)}},
};

// Every row of the table runs as a test of its own with a fresh Level, so no picture or flag
// carries over from one sequence to the next.
class ScoreboardPictures : public ::testing::TestWithParam<Sequence> {};

TEST_P(ScoreboardPictures, FollowTheSequence) {
    Level level;
    // The times of a sequence count from here, after the wait for the clock, not from the loading
    // of the scene.
    level.WaitForClock();
    ScoreBoard* board = level.Board();
    ASSERT_NE(board, nullptr);
    int frame = 0;
    for (const Step& step : GetParam().steps) {
        // Rounds to the nearest frame, so that a division that comes out slightly low does not
        // lose one: 0.28 s is 16.8 frames and becomes 17. Working from the absolute time keeps the
        // rounding errors of the steps from adding up.
        const int due = static_cast<int>(step.at / kFrame + 0.5f);
        // A step at the time of the one before runs zero frames. The look at 0.5 s right after a
        // time-over at 0.5 s therefore demands that the picture changes at once, without a fade.
        level.Frames(due - frame);
        frame = due;
        SCOPED_TRACE("at " + std::to_string(step.at) + " s");
        switch (step.kind) {
        case K::TwoPoints:
            board->ShowGoalImage(eScoreboard_ImageKind::e2PointImage);
            break;
        case K::ThreePoints:
            board->ShowGoalImage(eScoreboard_ImageKind::e3PointImage);
            break;
        case K::NewBest:
            board->ShowGoalImage(eScoreboard_ImageKind::eNewImage);
            break;
        case K::TimeOver:
            board->ShowTimeOver();
            break;
        case K::Look:
            EXPECT_EQ(level.PictureOf("CenterInfo"), step.picture);
            EXPECT_EQ(board->bIsGoal, step.goal);
            EXPECT_EQ(board->bIsFinish, step.finish);
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ScoreboardPictures, ::testing::ValuesIn(kSequences),
                         [](const ::testing::TestParamInfo<Sequence>& info) {
                             // GoogleTest takes only letters, digits and underscores here, and
                             // each name once, so a new row needs a unique name without spaces.
                             return std::string(info.param.name);
                         });

// Follows one fade by its numbers. The centre picture's opacity falls from 1 to 0 in 0.25 s while
// the incoming one takes the rest, so after 0.1 s they stand at 0.6 and 0.4. A second goal swaps
// the incoming picture but keeps the 0.6, which leaves 0.15 s to run.
TEST(ScoreboardFade, CrossFadesInAQuarterSecondAndASecondFadeGoesOnFromTheFirst) {
    Level level;
    level.WaitForClock();
    ScoreBoard* board = level.Board();
    dk::Image* center = level.Object("CenterInfo")->GetComponent<dk::Image>();
    dk::Image* incoming = level.Object("CenterInfo2")->GetComponent<dk::Image>();
    EXPECT_FALSE(level.Shown("CenterInfo2"));

    board->ShowGoalImage(eScoreboard_ImageKind::e2PointImage);
    EXPECT_TRUE(level.Shown("CenterInfo2"));
    EXPECT_EQ(incoming->SpritePath(), k2Point);
    level.Frames(6); // 0.1 s
    EXPECT_NEAR(board->CenterInfo_Alpha, 0.6f, 1e-4f);
    EXPECT_NEAR(center->color.a, 0.6f, 1e-4f);
    EXPECT_NEAR(incoming->color.a, 0.4f, 1e-4f);

    board->ShowGoalImage(eScoreboard_ImageKind::e3PointImage);
    EXPECT_NEAR(board->CenterInfo_Alpha, 0.6f, 1e-4f) << "not reset";
    // The new incoming picture starts out invisible, although the shared opacity would give it
    // 0.4; this is checked before another frame runs.
    EXPECT_EQ(incoming->color.a, 0.0f);
    level.Frames(9); // 0.25 s after the first goal
    // 6 + 9 frames make exactly 0.25 s, where float rounding may leave a tiny rest of opacity, so
    // one more frame is allowed for the fade to end.
    EXPECT_TRUE(level.FramesUntil([&] { return !board->bChangeImage; }, 1));
    // At the end the centre takes over the incoming picture at full opacity and the second image
    // is hidden, which leaves both ready for the next fade.
    EXPECT_EQ(center->SpritePath(), k3Point);
    EXPECT_EQ(center->color.a, 1.0f);
    EXPECT_EQ(board->CenterInfo_Alpha, 1.0f);
    EXPECT_FALSE(level.Shown("CenterInfo2"));
}

// Pauses three frames into a fade and runs 120 more, eight times the length of a whole fade. The
// opacity must be exactly the same afterwards, and the centre still shows the old picture because
// it changes only when a fade ends.
TEST(ScoreboardFade, StandsStillWhilePaused) {
    Level level;
    level.WaitForClock();
    ScoreBoard* board = level.Board();
    board->ShowGoalImage(eScoreboard_ImageKind::e2PointImage);
    level.Frames(3);
    ASSERT_TRUE(level.Click("PauseButton"));
    const float alpha = board->CenterInfo_Alpha;
    level.Frames(120);
    EXPECT_EQ(board->CenterInfo_Alpha, alpha);
    EXPECT_EQ(level.PictureOf("CenterInfo"), kLevelPicture);
}

// Goes through AddScore instead of calling the scoreboard, to cover the choice of picture. With a
// best of 4, the score 3 gives the three-point picture, 5 passes the best and gives the new-best
// picture, and 7 gives the two-point picture again.
TEST(ScoreboardFade, GoalsReachTheScoreboardThroughTheScoreKeeper) {
    Level level([](hDataManager& data) { data.iStageOneMaxScore = 4; });
    level.WaitForClock();
    const dk::OperationRegistry& ops = level.engine->operations();
    ASSERT_TRUE(ops.CallOnType(*level.engine, "GoalInCheck", "AddScore", "3"));
    // 0.3 s is past the 0.25-s fade but before the return begins at 0.75 s, so the goal's own
    // picture is the one on show.
    level.Seconds(0.3f);
    EXPECT_EQ(level.PictureOf("CenterInfo"), k3Point);
    EXPECT_FALSE(level.Shown("newImage"));
    ASSERT_TRUE(ops.CallOnType(*level.engine, "GoalInCheck", "AddScore", "2")); // 5 beats the best of 4
    level.Seconds(0.3f);
    EXPECT_EQ(level.PictureOf("CenterInfo"), kNew);
    EXPECT_TRUE(level.Shown("newImage"));
    ASSERT_TRUE(ops.CallOnType(*level.engine, "GoalInCheck", "AddScore", "2"));
    level.Seconds(0.3f);
    EXPECT_EQ(level.PictureOf("CenterInfo"), k2Point) << "the new-best picture comes once";
}

// --- the numbers on the centre picture -------------------------------------------------------------------

TEST(ScoreboardNumbers, LevelShowsUntilTheFirstGoalAndTheTargetOnlyWithItsPicture) {
    // The values are set before the scene starts, and both texts hold their numbers from the
    // beginning; from then on only their opacity decides which one is seen.
    Level level([](hDataManager& data) {
        data.iStageLevel = 7;
        data.iPurposeScore = 340;
    });
    level.WaitForClock();
    const dk::Text* number = level.Object("LevelNumber")->GetComponent<dk::Text>();
    const dk::Text* target = level.Object("TargetNumber")->GetComponent<dk::Text>();
    EXPECT_EQ(number->text, "7");
    EXPECT_EQ(target->text, "340");
    EXPECT_EQ(number->color.a, 1.0f);
    EXPECT_EQ(target->color.a, 0.0f);

    level.Board()->ShowGoalImage(eScoreboard_ImageKind::e2PointImage);
    level.Frames(10); // mid-fade: the numbers do not fade with the picture
    EXPECT_EQ(number->color.a, 1.0f);
    // About 0.47 s after the goal its picture is in place and the return is still waiting, so
    // neither number belongs to what is shown.
    level.Seconds(0.3f);
    EXPECT_EQ(number->color.a, 0.0f);
    EXPECT_EQ(target->color.a, 0.0f);
    // Brings the time to about 1.27 s, past the end of the return at 1.0 s.
    level.Seconds(0.8f);
    EXPECT_EQ(level.PictureOf("CenterInfo"), kTarget);
    EXPECT_EQ(number->color.a, 0.0f);
    EXPECT_EQ(target->color.a, 1.0f);
    level.Board()->ShowTimeOver();
    level.Frames(1);
    EXPECT_EQ(target->color.a, 0.0f);
}

TEST(ScoreboardNumbers, TheLabelShowsTheLevel) {
    Level level([](hDataManager& data) { data.iStageLevel = 12; });
    EXPECT_EQ(level.TextOf("StageLevelLabel"), "StageLevel : 12");
}

// --- the time-out picture ----------------------------------------------------------------------------------

// The pictures the time-out shows from the time-out to the result, with the frames between changes.
struct Blink {
    std::vector<std::string> pictures;
    // Has one entry for each picture. The first counts from the start of the watching, not from a
    // change, so checks of the interval begin at index 1.
    std::vector<int> framesBetween;
};

// Runs the engine frame by frame until the result shows, noting each change of picture. The
// picture on show at the start is not noted. The limit of 600 frames keeps a result that never
// comes from hanging the test; even at 240 frames per second it is 2.5 s, well over seven changes
// of 0.1 s.
Blink WatchBlink(Level& level, float frameTime) {
    Blink blink;
    std::string last = level.PictureOf("_TimeOutImage");
    int since = 0;
    while (!level.Shown("resultPanel") && since < 600) {
        level.engine->MakeCurrent();
        level.engine->Frame(frameTime);
        ++since;
        const std::string now = level.PictureOf("_TimeOutImage");
        if (now != last) {
            blink.pictures.push_back(now);
            blink.framesBetween.push_back(since);
            since = 0;
            last = now;
        }
    }
    return blink;
}

const std::string kT1 = "UI/1_ingame/timeout_1";
const std::string kT2 = "UI/1_ingame/timeout_2";

// Seven changes are an odd number, so the first time-out ends on the second picture. The time-out
// after the continue starts from there, and its single change leads back to the first picture.
TEST(ScoreboardTimeOut, BlinksSevenTimesThenOnceAfterAContinue) {
    Level level([](hDataManager& data) {
        data.fLeftTime = 0.5f;
        data.iDiamond = 400;
    });
    level.WaitForClock();
    ASSERT_TRUE(level.FramesUntil([&] { return level.Shown("_TimeOutPanel"); }, 120));
    const Blink first = WatchBlink(level, kFrame);
    EXPECT_EQ(first.pictures, (std::vector<std::string>{kT2, kT1, kT2, kT1, kT2, kT1, kT2}));
    for (size_t i = 1; i < first.framesBetween.size(); ++i)
        EXPECT_EQ(first.framesBetween[i], 6) << "change " << i;
    EXPECT_TRUE(level.Shown("resultPanel"));

    ASSERT_TRUE(level.Click("ContinueButton"));
    // The continued run has to play its clock down again, so the limit here is 12 s of frames
    // instead of two.
    ASSERT_TRUE(level.FramesUntil([&] { return level.Shown("_TimeOutPanel"); }, 60 * 12));
    const Blink second = WatchBlink(level, kFrame);
    EXPECT_EQ(second.pictures, (std::vector<std::string>{kT1}));
    EXPECT_TRUE(level.Shown("resultPanel"));
}

// Each picture stays 0.1 s of game time at any frame rate (six frames at 60 frames per second).
class ScoreboardTimeOutRate : public ::testing::TestWithParam<int> {};

TEST_P(ScoreboardTimeOutRate, BlinksEveryTenthOfASecond) {
    const int fps = GetParam();
    Level level([](hDataManager& data) { data.fLeftTime = 0.5f; });
    level.WaitForClock();
    ASSERT_TRUE(level.FramesUntil([&] { return level.Shown("_TimeOutPanel"); }, 120));
    const float frame = 1.0f / static_cast<float>(fps);
    const Blink blink = WatchBlink(level, frame);
    // Stops the test if changes are missing; with an empty list the loop below would check nothing
    // and pass.
    ASSERT_EQ(blink.pictures.size(), 7u);
    for (size_t i = 1; i < blink.framesBetween.size(); ++i)
        EXPECT_NEAR(static_cast<float>(blink.framesBetween[i]) * frame, 0.1f, frame + 1e-4f)
            << "change " << i << " at " << fps << " frames per second";
}

// At 144 frames per second 0.1 s is 14.4 frames, so a change can only fall on a whole frame beside
// it; hence the tolerance of one frame. At the other rates 0.1 s is a whole number of frames.
INSTANTIATE_TEST_SUITE_P(FrameRates, ScoreboardTimeOutRate, ::testing::Values(30, 60, 90, 120, 144, 240));

// Touches a ball and drags upwards, with a frame after each phase so that both are processed. A
// caught ball would leave its place, so its height must stay within 0.05 of the rack position.
TEST(ScoreboardTimeOut, NoBallCanBeCaughtWhileItBlinks) {
    Level level([](hDataManager& data) { data.fLeftTime = 0.5f; });
    level.WaitForClock();
    ASSERT_TRUE(level.FramesUntil([&] { return level.Shown("_TimeOutPanel"); }, 120));
    level.engine->input().SetTouch(dk::TouchPhase::Began, {360.0f, 133.0f}); // on the middle rack ball
    level.Frames(1);
    level.engine->input().SetTouch(dk::TouchPhase::Moved, {360.0f, 200.0f});
    level.Frames(1);
    EXPECT_NEAR(level.Object("Ball_4")->transform().Position().y, court::RackPosition(4).y, 0.05f);
}

// --- score and time texts
// -----------------------------------------------------------------------------------

TEST(ScoreboardTexts, ScoreWithThreeDigitsAndTimeWithTwo) {
    // The time is cut to whole seconds, not rounded, so 5.9 shows as 05. The test does not wait
    // for the clock: a running one could take a frame off the 12.0 set below and show 11.
    Level level([](hDataManager& data) { data.fLeftTime = 5.9f; });
    EXPECT_EQ(level.TextOf("ScoreText"), "000");
    EXPECT_EQ(level.TextOf("TimeText"), "05");
    const struct {
        int score;
        // Three digits are a minimum width: 7 is filled up with zeros, while 1234 is shown whole.
        const char* shown;
    } scores[] = {{7, "007"}, {42, "042"}, {999, "999"}, {1234, "1234"}};
    for (const auto& s : scores) {
        // Writing the field goes past AddScore, so the text is refreshed by an explicit call.
        level.Goal()->Score = s.score;
        ASSERT_TRUE(level.engine->operations().CallOnType(*level.engine, "ScoreView", "ScoreReText", ""));
        EXPECT_EQ(level.TextOf("ScoreText"), s.shown);
    }
    level.Data().fLeftTime = 9.5f;
    level.Frames(1);
    EXPECT_EQ(level.TextOf("TimeText"), "09");
    level.Data().fLeftTime = 12.0f;
    level.Frames(1);
    EXPECT_EQ(level.TextOf("TimeText"), "12");
    // Cutting towards zero gives 00 without a minus sign, where rounding down would give -1.
    level.Data().fLeftTime = -0.01f; // a clock standing a little below zero after the time-out
    level.Frames(1);
    EXPECT_EQ(level.TextOf("TimeText"), "00");
}

} // namespace
