// Goals in the real scene: the two triggers, the points, the counters, the best score, the host
// message and the net's swing.

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "play/ScoreBoard.h"
#include "tests/play/PlayFixture.h"
#include "versus/MultiStake.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

using playtest::Court;
using playtest::Flick;

// Puts a rack ball at a point with a velocity, as if it flew there.
void Launch(Court& court, int number, const glm::vec3& at, const glm::vec3& velocity) {
    dk::GameObject* ball = court.Object("Ball_" + std::to_string(number));
    ball->transform().SetPosition(at);
    ball->GetComponent<dk::Rigidbody>()->velocity = velocity;
}

std::string ScoreText(Court& court) { return court.Object("ScoreText")->GetComponent<dk::Text>()->text; }

TEST(Goal, OfTwoBallsInTheUpperTriggerOnlyTheLaterOneScores) {
    Court court(playtest::LevelOne, 1, playtest::kCourtOnlyScene); // no opening pad in the way
    // Both fall straight through the hoop; the second enters the upper trigger before the first
    // reaches the lower one.
    court.Ball(5)->_isCleanShot = true; // so that its goal tells itself apart: 3 points, not 2
    auto* first = court.Ball(4)->gameObject().AddComponent<playtest::ContactLog>();
    auto* second = court.Ball(5)->gameObject().AddComponent<playtest::ContactLog>();
    Launch(court, 4, {0.0f, 1.0f, 0.0f}, glm::vec3(0.0f));
    Launch(court, 5, {0.0f, 1.3f, 0.0f}, glm::vec3(0.0f));
    court.Seconds(1.0f);
    const std::vector<std::string> through{"GoalCheckTop", "GoalInCheck"};
    ASSERT_EQ(first->triggers, through);
    ASSERT_EQ(second->triggers, through);
    EXPECT_EQ(court.Goal()->Score, 3);
    EXPECT_EQ(court.Data().iGoalCount, 1);
    EXPECT_EQ(court.Goal()->Expected(), nullptr);
}

TEST(Goal, ABallFromBelowScoresNothing) {
    Court court;
    // Up into the net from below, through the lower trigger but not up to the upper one, and back.
    Launch(court, 4, {0.0f, -2.0f, 0.0f}, {0.0f, 13.0f, 0.0f});
    auto* contacts = court.Ball(4)->gameObject().AddComponent<playtest::ContactLog>();
    court.Seconds(1.5f);
    EXPECT_EQ(court.Goal()->Score, 0);
    EXPECT_EQ(court.Data().iGoalCount, 0);
    EXPECT_FALSE(contacts->Touched("Rim")) << "straight through the middle of the ring";
    EXPECT_EQ(contacts->triggers, std::vector<std::string>{"GoalInCheck"});
    EXPECT_TRUE(court.Host().TakeNewMessages().empty());
}

TEST(Goal, ACleanShotWithSoundOffStillCountsAndReportsButPlaysNothing) {
    Court court(
        [](hDataManager& data) {
            playtest::LevelOne(data);
            data.bIsSound = false;
            data.iToTalCleanShot = 40;
            data.iMainMenuTapCount = 9;
        },
        1, playtest::kCourtOnlyScene); // no opening pad in the way
    court.Play(Flick{court.ScreenOfBall(4), {360.0f, 440.0f}, 3});
    court.Seconds(2.0f);
    EXPECT_EQ(court.Goal()->Score, 3);
    EXPECT_EQ(court.Data().iToTalCleanShot, 41);
    EXPECT_EQ(court.Data().iMainMenuTapCount, 10);
    for (const dk::AudioPlayRecord& play : court.Audio().Plays())
        ADD_FAILURE() << "sound off, yet " << play.clipPath << " played";
    EXPECT_EQ(court.Host().TakeNewMessages(), std::vector<std::string>{"505|3|0"});
    EXPECT_EQ(ScoreText(court), "003");
}

// --- what a goal adds --------------------------------------------------------------------------

constexpr const char* kBoardSound = "(the scoreboard's own clip)";

struct AddScoreCase {
    const char* name;
    int stageKind;
    bool sound;
    int carried;    // iSaveScore: the run's score from earlier levels
    int bestBefore; // of the stage in play (stage 1 when the kind is outside 1..6)
    bool newBestShown; // bHighScoreNew before the goal
    int points;
    int bestAfter;
    std::vector<std::string> clips; // played, in order
    const char* picture;            // put up on the scoreboard, "" for none
    const char* scoreText;
    bool scoreboard = true;         // false: the court alone, no scoreboard in the scene
};

std::ostream& operator<<(std::ostream& out, const AddScoreCase& c) { return out << c.name; }

class AddScore : public ::testing::TestWithParam<AddScoreCase> {};

int32_t& BestOf(hDataManager& data, int stageKind) {
    switch (stageKind) {
    case 2: return data.iStageTwoMaxScore;
    case 3: return data.iStageThreeMaxScore;
    case 4: return data.iStageFourMaxScore;
    case 5: return data.iStageFiveMaxScore;
    case 6: return data.iStageSixMaxScore;
    default: return data.iStageOneMaxScore;
    }
}

TEST_P(AddScore, AddsPointsCountersBestScorePictureSoundsAndReport) {
    const AddScoreCase& c = GetParam();
    Court court(
        [&c](hDataManager& data) {
            playtest::LevelOne(data);
            data.iStageKind = c.stageKind;
            data.bIsSound = c.sound;
            data.iSaveScore = c.carried;
            BestOf(data, c.stageKind) = c.bestBefore;
            data.bHighScoreNew = c.newBestShown;
            data.iGoalCount = 4;
            data.iToTalCleanShot = 100;
            data.iMainMenuTapCount = 7;
        },
        1, c.scoreboard ? scenes::kSceneInGameIndex : playtest::kCourtOnlyScene);
    hDataManager& data = court.Data();
    ScoreBoard* board = court.engine->FindObjectOfType<ScoreBoard>();
    ASSERT_EQ(board != nullptr, c.scoreboard);
    ASSERT_EQ(court.Goal()->Score, c.carried);
    court.Audio().ClearRecords();

    std::string error;
    ASSERT_TRUE(court.engine->operations().CallOnType(*court.engine, "GoalInCheck", "AddScore",
                                                      std::to_string(c.points), &error))
        << error;

    EXPECT_EQ(court.Goal()->Score, c.carried + c.points);
    EXPECT_EQ(data.iGoalCount, 5);
    EXPECT_EQ(data.iToTalCleanShot, c.points == 3 ? 101 : 100);
    EXPECT_EQ(data.iMainMenuTapCount, c.points == 3 ? 8 : 7);
    EXPECT_EQ(BestOf(data, c.stageKind), c.bestAfter);
    EXPECT_EQ(data.bHighScoreNew, c.newBestShown || std::string(c.picture) == "UI/1_ingame/scoreboard_info_new");
    std::vector<std::string> expectedClips;
    for (const std::string& clip : c.clips)
        expectedClips.push_back(clip == kBoardSound ? board->_Audio->ClipPath() : clip);
    std::vector<std::string> played;
    for (const dk::AudioPlayRecord& play : court.Audio().Plays())
        played.push_back(play.clipPath);
    EXPECT_EQ(played, expectedClips);
    if (board) {
        const std::string shown = board->bIsGoal ? board->CenterImage2()->SpritePath() : "";
        EXPECT_EQ(shown, c.picture);
        EXPECT_EQ(board->newImage->ActiveSelf(), std::string(c.picture) == "UI/1_ingame/scoreboard_info_new");
    }
    EXPECT_EQ(court.Host().TakeNewMessages(), std::vector<std::string>{"505|" + std::to_string(c.points) + "|0"});
    court.Frames(1);
    EXPECT_EQ(ScoreText(court), c.scoreText);
}

INSTANTIATE_TEST_SUITE_P(
    Goal, AddScore,
    ::testing::Values(
        AddScoreCase{"CleanShotPastTheBestShowsTheNewBest", 1, true, 0, 0, false, 3, 3,
                     {kBoardSound, "Audio/5"}, "UI/1_ingame/scoreboard_info_new", "003"},
        AddScoreCase{"TwoPointsBelowTheBestKeepIt", 1, true, 0, 10, false, 2, 10, {court::kTwoPointClip},
                     "UI/1_ingame/scoreboard_info_2point", "002"},
        AddScoreCase{"AfterTheNewBestTheBestRisesWithPointPictures", 1, true, 5, 5, true, 3, 8,
                     {kBoardSound, "Audio/5"}, "UI/1_ingame/scoreboard_info_3point", "008"},
        AddScoreCase{"CarriedScoreCountsTowardsTheBest", 4, true, 40, 41, false, 2, 42, {court::kTwoPointClip},
                     "UI/1_ingame/scoreboard_info_new", "042"},
        AddScoreCase{"SoundOffCountsSilently", 3, false, 0, 0, false, 3, 3, {}, "UI/1_ingame/scoreboard_info_new",
                     "003"},
        AddScoreCase{"NoStageChosenShowsNothingAndKeepsEveryBest", 0, true, 50, 0, false, 3, 0,
                     {kBoardSound, "Audio/5"}, "", "053"},
        AddScoreCase{"StageOutsideTheTableShowsNothing", 7, false, 998, 0, false, 2, 0, {}, "", "1000"},
        AddScoreCase{"WithoutAScoreboardTheGoalStillCountsInFull", 1, true, 0, 0, false, 3, 3, {"Audio/5"}, "",
                     "003", false}),
    [](const ::testing::TestParamInfo<AddScoreCase>& info) { return std::string(info.param.name); });

// --- the net -------------------------------------------------------------------------------------

TEST(Goal, TheNetSwingsOnAGoalAndRepeatsQuickerWhileStillSwinging) {
    Court court(playtest::LevelOne, 1, playtest::kCourtOnlyScene); // no opening pad in the way
    auto* net = court.Object("Net")->GetComponent<dk::Animator>();
    ASSERT_NE(net, nullptr);
    EXPECT_EQ(net->GetInteger("MotionKind"), 0);

    Launch(court, 4, {0.0f, 1.0f, 0.0f}, glm::vec3(0.0f));
    for (int i = 0; i < 60 && net->GetInteger("MotionKind") == 0; ++i)
        court.Frames(1);
    const int motion = net->GetInteger("MotionKind");
    ASSERT_GE(motion, 1);
    ASSERT_LE(motion, 3);
    EXPECT_FALSE(net->GetBool("IsDouble"));
    court.Frames(2);
    EXPECT_EQ(net->CurrentStateName(), "Motion" + std::to_string(motion));

    // A second ball through the hoop while the net still swings restarts a swing, quicker.
    court.Frames(6);
    Launch(court, 5, {0.0f, 1.0f, 0.0f}, glm::vec3(0.0f));
    for (int i = 0; i < 60 && !net->GetBool("IsDouble"); ++i)
        court.Frames(1);
    EXPECT_TRUE(net->GetBool("IsDouble"));
    EXPECT_EQ(net->CurrentStateName().rfind("Motion", 0), 0u) << net->CurrentStateName();
    EXPECT_LT(net->NormalizedTime(), 0.2f) << "played from its start";

    // Leaving the swing puts the net back to rest.
    court.Seconds(1.5f);
    EXPECT_EQ(net->CurrentStateName(), "Idle");
    EXPECT_EQ(net->GetInteger("MotionKind"), 0);
    EXPECT_EQ(court.Goal()->Score, 4) << "both balls scored, two points each";
}

} // namespace

namespace {

// Counters at the top of their range stay there: a goal never wraps a count negative (and saves it).
TEST(Goal, CountersAtTheTopOfTheirRangeStayThere) {
    constexpr int32_t kTop = std::numeric_limits<int32_t>::max();
    Court court([](hDataManager& data) {
        playtest::LevelOne(data);
        data.iGoalCount = kTop;
        data.iToTalCleanShot = kTop;
        data.iMainMenuTapCount = kTop;
    });
    court.Goal()->Score = kTop - 1;
    std::string error;
    ASSERT_TRUE(court.engine->operations().CallOnType(*court.engine, "GoalInCheck", "AddScore", "3", &error))
        << error;
    EXPECT_EQ(court.Goal()->Score, kTop);
    EXPECT_EQ(court.Data().iGoalCount, kTop);
    EXPECT_EQ(court.Data().iToTalCleanShot, kTop);
    EXPECT_EQ(court.Data().iMainMenuTapCount, kTop);
}

// A stake taken from a balance already at the bottom of its range leaves it there instead of wrapping
// it to a fortune.
TEST(Goal, AStakeNeverWrapsABalance) {
    hDataManager data;
    data.iStageKind = 6;
    data.iCoin = std::numeric_limits<int64_t>::min() + 1;
    TakeMultiStake(data);
    EXPECT_EQ(data.iCoin, std::numeric_limits<int64_t>::min());
    data.iCoin = 5000001;
    TakeMultiStake(data);
    EXPECT_EQ(data.iCoin, 1);
}

} // namespace
