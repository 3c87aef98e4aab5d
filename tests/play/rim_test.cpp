// The moving rim in the real scene: the start delay, the thresholds, the phases of the six kinds,
// the stop at the time-out and the rim dress.

#include "play/MainTexture.h"
#include "tests/play/PlayFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>

namespace {

using playtest::Court;

// Runs the moving rim inside a Court and checks when it starts, where it goes and when it stops.
// RimCourt turns a RimLevel into a running level, so a test names the values that matter and takes
// the rest from the defaults. Score measured against target unlocks the phases: a test either
// carries enough score in from the start or raises the goal's Score in mid-level. It then steps
// frames and reads position, phase, direction or move count. Two of the tests repeat over several
// seeds to meet different random choices.
struct RimLevel {
    int stageKind = 1;
    int score = 0; // carried over from earlier levels
    int target = 30;
    float rimSpeed = 0.4f;
    int rimSizeUP = 0;
    uint32_t seed = 1;
};

// The setup function holds its own copy of level, so it does not depend on the caller's temporary.
// LevelOne has to run first in it, or it could overwrite the values of the case.
std::unique_ptr<Court> RimCourt(const RimLevel& level) {
    return std::make_unique<Court>(
        [level](hDataManager& data) {
            playtest::LevelOne(data);
            data.iStageKind = level.stageKind;
            data.iSaveScore = level.score;
            data.iPurposeScore = level.target;
            data.fRimSpeed = level.rimSpeed;
            data.iRimSizeUP = level.rimSizeUP;
        },
        level.seed);
}

glm::vec3 RimAt(Court& court) {
    return court.Object("Rim")->transform().Position();
}

// --- the start ---------------------------------------------------------------------------------

class RimStart : public ::testing::TestWithParam<int> {};

TEST_P(RimStart, StandsStillForThreeSecondsThenMovesAtOnceWhenTheScoreIsAlreadyHighEnough) {
    // The score carried over already passes every threshold of the new level.
    auto court = RimCourt({.stageKind = GetParam(), .score = 30});
    // 0.1 s short of the 3 s delay, so the rim still has to stand exactly on the centre. The 0.3 s
    // that follow end 0.2 s after the start, enough to have moved more than 0.02 units.
    court->Seconds(2.9f);
    EXPECT_EQ(RimAt(*court), glm::vec3(0.0f));
    EXPECT_FALSE(court->Rim()->MoveStarted());
    EXPECT_TRUE(court->Rim()->_nextActionReady) << "the thresholds are watched while it waits";
    court->Seconds(0.3f);
    EXPECT_TRUE(court->Rim()->MoveStarted());
    EXPECT_GE(court->Rim()->Phase(), 1);
    EXPECT_GT(glm::length(RimAt(*court)), 0.02f) << "moving within a few frames of the start";
}

INSTANTIATE_TEST_SUITE_P(Rim, RimStart, ::testing::Values(1, 2, 3, 4, 5, 6, 0),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Stage" + std::to_string(info.param);
                         });

TEST(Rim, StageKindZeroMovesLikeStageSix) {
    auto court = RimCourt({.stageKind = 0});
    EXPECT_EQ(court->Rim()->MoveKind(), eMoveKind::eMoveKind_6);
}

TEST(Rim, BelowTheFirstThresholdItNeverMoves) {
    // 11 is one below 12, the first threshold for a target of 30. 8 s go well past the 3 s delay,
    // so the standstill comes from the score and not from the wait.
    auto court = RimCourt({.stageKind = 1, .score = 11});
    court->Seconds(8.0f);
    EXPECT_EQ(court->Rim()->Phase(), 0);
    EXPECT_EQ(RimAt(*court), glm::vec3(0.0f));
}

// --- thresholds ------------------------------------------------------------------------------------

struct ThresholdCase {
    // For a target of 30 the steps 12, 18 and 24 are 40, 60 and 80 percent. The cases take the
    // value at each step and the one just below it.
    int score;
    int phase; // the highest phase reached with a target of 30
};

std::ostream& operator<<(std::ostream& out, const ThresholdCase& c) {
    return out << "score " << c.score;
}

class RimThresholds : public ::testing::TestWithParam<ThresholdCase> {};

TEST_P(RimThresholds, ATargetOf30SwitchesAt12And18And24) {
    auto court = RimCourt({.stageKind = 2, .score = GetParam().score});
    int highest = 0;
    for (int frame = 0; frame < 60 * 15; ++frame) {
        court->Frames(1);
        // Passing a threshold does not change the phase at once, since the rim waits for a
        // switching point. A score of 24 has three switches to wait for, so the test watches 15 s
        // and keeps the highest phase.
        highest = std::max(highest, court->Rim()->Phase());
    }
    EXPECT_EQ(highest, GetParam().phase);
}

INSTANTIATE_TEST_SUITE_P(Rim, RimThresholds,
                         ::testing::Values(ThresholdCase{11, 0}, ThresholdCase{12, 1}, ThresholdCase{17, 1},
                                           ThresholdCase{18, 2}, ThresholdCase{23, 2}, ThresholdCase{24, 3}));

TEST(Rim, AJumpInScoreAdvancesOnePhaseAtATimeEachAtItsSwitchingPoint) {
    auto court = RimCourt({.stageKind = 2});
    court->Seconds(3.5f);
    ASSERT_EQ(court->Rim()->Phase(), 0);
    court->Goal()->Score = 30; // every threshold at once
    std::vector<int> phases{0};
    std::vector<glm::vec3> switchedAt;
    for (int frame = 0; frame < 60 * 12; ++frame) {
        court->Frames(1);
        const int phase = court->Rim()->Phase();
        // Notes a phase when it differs from the one before. A jump from 0 to 2 would leave out
        // the 1 and break the expected list.
        if (phase != phases.back()) {
            phases.push_back(phase);
            switchedAt.push_back(RimAt(*court));
        }
    }
    EXPECT_EQ(phases, (std::vector<int>{0, 1, 2, 3}));
    ASSERT_EQ(switchedAt.size(), 3u);
    // Kind 2 changes phase only at a centre snap, where the rim stands exactly on the centre.
    EXPECT_EQ(switchedAt[1], glm::vec3(0.0f));
    EXPECT_EQ(switchedAt[2], glm::vec3(0.0f));
}

// --- speed and patterns ------------------------------------------------------------------------------

TEST(Rim, KindOneAtSpeed04CrossesFromBoundToBoundInThreeSeconds) {
    auto court = RimCourt({.stageKind = 1, .score = 12});
    court->Seconds(3.5f);
    std::vector<double> turns; // game time of each turn at a bound
    int direction = court->Rim()->Direction();
    for (int frame = 0; frame < 60 * 10; ++frame) {
        court->Frames(1);
        if (court->Rim()->Direction() != direction) {
            direction = court->Rim()->Direction();
            turns.push_back(court->engine->time().time);
            // At 0.8 units per second a frame is worth about 0.013 units, so the rim may stand up
            // to a frame's step off the bound when the turn is seen.
            EXPECT_NEAR(std::abs(RimAt(*court).x), RimScript::kSwing, 0.02f);
        }
    }
    ASSERT_GE(turns.size(), 3u);
    // Gaps are measured from turn to turn, since the first stretch starts at the centre and covers
    // half the way. A kSwing of 1.2 on each side gives 2.4 units, and 2.4 / 0.8 = 3 s; the margin
    // is about two frames.
    for (size_t i = 1; i < turns.size(); ++i)
        EXPECT_NEAR(turns[i] - turns[i - 1], 3.0, 0.04) << "2.4 units at 0.8 units per second";
}

struct PatternCase {
    int stageKind;
    // The tests carry in a score of 30, which passes each threshold, so this is the last phase the
    // kind has: 1 for kind 1, 2 for kind 6 and 3 for the others.
    int finalPhase;
    float maxX;   // half-width of the pattern, world units
    float minY;   // lowest height, world units
    float maxY;   // highest height, world units
    bool oneAxis; // moves along one axis at a time, through the centre
};

std::ostream& operator<<(std::ostream& out, const PatternCase& c) {
    return out << "kind " << c.stageKind;
}

class RimPattern : public ::testing::TestWithParam<PatternCase> {};

TEST_P(RimPattern, StaysInItsShapeThroughEveryPhase) {
    const PatternCase& c = GetParam();
    constexpr float kSlack = 0.03f; // one frame past a bound
    for (uint32_t seed : {1u, 2u, 3u}) {
        auto court = RimCourt({.stageKind = c.stageKind, .score = 30, .seed = seed});
        std::set<int> phases;
        // Guards against a rim that never leaves the centre, which would satisfy each of the
        // position checks below.
        float travelled = 0.0f;
        glm::vec3 last = RimAt(*court);
        for (int frame = 0; frame < 60 * 40; ++frame) {
            court->Frames(1);
            const glm::vec3 p = RimAt(*court);
            phases.insert(court->Rim()->Phase());
            travelled += glm::length(p - last);
            last = p;
            ASSERT_LE(std::abs(p.x), c.maxX + kSlack) << "seed " << seed << " frame " << frame;
            ASSERT_GE(p.y, c.minY - kSlack) << "seed " << seed << " frame " << frame;
            ASSERT_LE(p.y, c.maxY + kSlack) << "seed " << seed << " frame " << frame;
            ASSERT_EQ(p.z, 0.0f);
            // Compares with 0 exactly, which holds because the rim is put back on the centre
            // before it changes axis. Even a tiny leftover on the other axis would fail here.
            if (c.oneAxis)
                ASSERT_TRUE(p.x == 0.0f || p.y == 0.0f)
                    << "seed " << seed << " frame " << frame << " at " << p.x << ", " << p.y;
        }
        EXPECT_EQ(*phases.rbegin(), c.finalPhase) << "seed " << seed;
        EXPECT_GT(travelled, 10.0f) << "seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(Rim, RimPattern,
                         ::testing::Values(PatternCase{1, 1, 1.2f, 0.0f, 0.0f, true},
                                           PatternCase{2, 3, 1.2f, -0.6f, 0.6f, true},
                                           PatternCase{3, 3, 1.2f, 0.0f, 1.0f, false},
                                           PatternCase{4, 3, 1.2f, -0.9f, 0.9f, false},
                                           PatternCase{5, 3, 1.2f, -1.0f, 1.0f, false},
                                           PatternCase{6, 2, 1.2f, -1.2f, 1.2f, false}));

TEST(Rim, KindSixRunsAroundTheSquare) {
    auto court = RimCourt({.stageKind = 6, .score = 30});
    for (int frame = 0; frame < 60 * 30; ++frame) {
        court->Frames(1);
        if (court->Rim()->Phase() != 2)
            continue;
        const glm::vec3 p = RimAt(*court);
        // On an edge the larger coordinate is 1.2 whatever the other one is: (1.2, 0.5) gives 1.2,
        // while a point inside, such as (0.6, 0.6), gives 0.6 and fails.
        EXPECT_GE(std::max(std::abs(p.x), std::abs(p.y)), RimScript::kSwing - 0.03f)
            << "on an edge of the square";
    }
}

// A circle of kind 5 that starts under the bottom counts a crossing on its very first frame; one
// that starts over the top does not.
TEST(Rim, KindFiveCountsTheFirstFrameOfACircleStartedUnderTheBottom) {
    // Collects the directions met, so the two checks at the end can tell that both sorts of start
    // came up among the twelve seeds.
    std::set<int> seenDirections;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        auto court = RimCourt({.stageKind = 5, .score = 18, .seed = seed}); // ready for phase 2 at once
        int frames = 0;
        // Stops on the very frame of the switch, which matters because the count is read before
        // and after one single further frame. frames++ caps the search at 20 s.
        while (court->Rim()->Phase() < 2 && frames++ < 60 * 20)
            court->Frames(1);
        ASSERT_EQ(court->Rim()->Phase(), 2) << "seed " << seed;
        const int dir = court->Rim()->Direction();
        ASSERT_EQ(court->Rim()->MoveCount(), 0);
        court->Frames(1);
        // Directions 1 and 2 are the starts under the bottom and have counted 1 after one frame; 0
        // and 3 start over the top and stay at 0.
        const bool underTheBottom = dir == 1 || dir == 2;
        EXPECT_EQ(court->Rim()->MoveCount(), underTheBottom ? 1 : 0)
            << "seed " << seed << " direction " << dir;
        seenDirections.insert(dir);
    }
    EXPECT_TRUE(seenDirections.count(1) || seenDirections.count(2)) << "some circle started under the bottom";
    EXPECT_TRUE(seenDirections.count(0) || seenDirections.count(3)) << "some circle started over the top";
}

// The circle of kind 5 turns by a fixed angle per 1/60 s: the same way in a second at any frame
// rate, and not at all while the game is paused.
class RimCircleRate : public ::testing::TestWithParam<int> {};

TEST_P(RimCircleRate, TurnsTheSameInASecondAtAnyFrameRate) {
    // Reaches the circle with the default frame length and the same seed each time, and changes
    // the rate or the time scale only then, so the runs to be compared start from the same place.
    auto circleTravel = [](int fps, float timeScale) {
        auto court = RimCourt({.stageKind = 5, .score = 18, .seed = 3});
        int frames = 0;
        while (court->Rim()->Phase() < 2 && frames++ < 60 * 20)
            court->Frames(1);
        // EXPECT and not ASSERT, since a fatal gtest assertion needs a function returning void and
        // this lambda returns the distance.
        EXPECT_EQ(court->Rim()->Phase(), 2);
        court->engine->time().timeScale = timeScale;
        court->Frames(1); // the rim takes the place its last turn gave it
        const float frame = 1.0f / static_cast<float>(fps);
        float travel = 0.0f;
        glm::vec3 last = RimAt(*court);
        for (int i = 0; i < fps / 2; ++i) { // half a second
            court->Frames(1, frame);
            // Adds up straight steps between frames. Longer steps cut the curve more, so 30 frames
            // per second come out slightly shorter than 60, which the 5 percent margin allows.
            travel += glm::length(RimAt(*court) - last);
            last = RimAt(*court);
        }
        return travel;
    };
    const float reference = circleTravel(60, 1.0f);
    // Without this a circle that never turned would pass, because 0 equals 0 at any rate.
    ASSERT_GT(reference, 0.1f);
    EXPECT_NEAR(circleTravel(GetParam(), 1.0f), reference, reference * 0.05f)
        << GetParam() << " frames per second";
    EXPECT_EQ(circleTravel(GetParam(), 0.0f), 0.0f) << "paused";
}

// 60 is left out because it is the reference the others are measured against.
INSTANTIATE_TEST_SUITE_P(Rim, RimCircleRate, ::testing::Values(30, 90, 144, 240));

TEST(Rim, FreezesWhenTheClockRunsOut) {
    auto court = RimCourt({.stageKind = 2, .score = 12});
    court->Seconds(5.0f);
    ASSERT_EQ(court->Rim()->Phase(), 1);
    // Ends the level by hand in phase 1. The position is taken before another frame runs, so the
    // rim may not make even one more step.
    court->Data().fLeftTime = 0.0f;
    const glm::vec3 frozen = RimAt(*court);
    // Enough for the last threshold, so a rim still watching the score would get ready for its
    // next phase during the 3 s.
    court->Goal()->Score = 30;
    court->Seconds(3.0f);
    EXPECT_EQ(RimAt(*court), frozen);
    EXPECT_FALSE(court->Rim()->_nextActionReady) << "no threshold is taken after the time-out";
    EXPECT_EQ(court->Rim()->Phase(), 1);
}

// --- the rim dress -----------------------------------------------------------------------------------

struct DressCase {
    // Levels 0 to 3 have a dress of their own. The cases 4 and -1 lie just outside and change
    // neither scale nor picture.
    int rimSizeUP;
    float scaleAdd;
    const char* picture; // "" = left as the scene built it
};

std::ostream& operator<<(std::ostream& out, const DressCase& c) {
    return out << "iRimSizeUP " << c.rimSizeUP;
}

class RimDressed : public ::testing::TestWithParam<DressCase> {};

TEST_P(RimDressed, ByTheRimSizeUpgrade) {
    const DressCase& c = GetParam();
    // The test runs no frame after this line, so the dress has to be on by the time the court is
    // built.
    auto court = RimCourt({.rimSizeUP = c.rimSizeUP});
    dk::GameObject* rim = court->Object("Rim");
    EXPECT_FLOAT_EQ(rim->transform().localScale.x, 1.0f + c.scaleAdd);
    EXPECT_FLOAT_EQ(rim->transform().localScale.y, 1.0f + c.scaleAdd);
    EXPECT_FLOAT_EQ(rim->transform().localScale.z, 1.0f);
    EXPECT_EQ(MainTexture(*rim), c.picture);
    EXPECT_EQ(MainTexture(*court->Object("Net")), c.picture) << "the net wears the same ring picture";
}

INSTANTIATE_TEST_SUITE_P(Rim, RimDressed,
                         ::testing::Values(DressCase{0, 0.0f, "170923/ring0"},
                                           DressCase{1, 0.022f, "170923/ring1"},
                                           DressCase{2, 0.044f, "170923/ring2"},
                                           DressCase{3, 0.11f, "170923/ring3"}, DressCase{4, 0.0f, ""},
                                           DressCase{-1, 0.0f, ""}));

} // namespace
