// The computer opponent: its rules as a table, and its play over many seeded matches in the real
// versus scene (when it may score, the beginner curve, the stronger shooting of stages 4 to 6 when it
// trails by ten points).

#include "platform/engine/Services.h"
#include "tests/versus/VersusFixture.h"
#include "versus/ComputerOpponent.h"
#include "versus/EnemyScoreView_m.h"

#include <gtest/gtest.h>
#include <map>

namespace {

using versustest::Game;
namespace co = computer_opponent;

struct ChanceCase {
    int stage;
    int player, computer;
    int hitChance;
};

TEST(ComputerOpponentRules, HitChanceByStageAndLead) {
    const ChanceCase cases[] = {
        {6, 30, 20, 85}, {6, 30, 21, 65}, {6, 0, 0, 65},   {6, 100, 0, 85}, {5, 30, 20, 70},
        {5, 30, 21, 60}, {4, 30, 20, 65}, {4, 30, 21, 60}, {3, 30, 0, 60},  {2, 30, 0, 50},
        {1, 30, 0, 50},  {0, 30, 0, 50},  {9, 30, 20, 50},
    };
    for (const ChanceCase& c : cases)
        EXPECT_EQ(co::HitChance(c.stage, c.player, c.computer), c.hitChance)
            << "stage " << c.stage << " at " << c.player << ":" << c.computer;
}

TEST(ComputerOpponentRules, ShotPaceByStage) {
    // Stages 2 and 4 choose between two paces with an even draw; the others have one.
    const std::map<int, std::pair<float, float>> paces = {{1, {0.8f, 0.8f}}, {2, {0.8f, 0.7f}},
                                                          {3, {0.7f, 0.7f}}, {4, {0.7f, 0.6f}},
                                                          {5, {0.6f, 0.6f}}, {6, {0.5f, 0.5f}}};
    for (const auto& [stage, pace] : paces) {
        dk::Random random(7);
        int first = 0;
        const int draws = 2000;
        for (int i = 0; i < draws; ++i) {
            const float timer = co::CheckTimerFor(stage, random);
            ASSERT_TRUE(timer == pace.first || timer == pace.second) << stage << ": " << timer;
            first += timer == pace.first ? 1 : 0;
        }
        if (pace.first != pace.second) {
            EXPECT_NEAR(first, draws / 2, draws / 20) << "stage " << stage;
        }
    }
}

// Hit rate and three-point share of many shots, against the curve's and the tables' percentages.
struct ShotShareCase {
    const char* name;
    int stage;
    int finished;
    int player, computer;
    double hit;   // share of shots that score
    double three; // share of hits worth three
};

TEST(ComputerOpponentRules, ShotOutcomesFollowTheirTable) {
    const ShotShareCase cases[] = {
        {"BeginnerAfterNoMatch", 6, 0, 0, 0, 0.40, 0.10},
        {"BeginnerAfterThreeMatches", 3, 3, 50, 0, 0.40, 0.10},
        {"StageOne", 1, 4, 0, 0, 0.50, 0.20},
        {"StageTwo", 2, 4, 0, 0, 0.50, 0.30},
        {"StageThree", 3, 4, 0, 0, 0.60, 0.40},
        {"StageFourTrailing", 4, 4, 40, 0, 0.65, 0.50},
        {"StageFiveEven", 5, 4, 0, 0, 0.60, 0.60},
        {"StageSixTrailing", 6, 10, 40, 10, 0.85, 0.60},
        {"OtherStage", 0, 10, 0, 0, 0.50, 0.10},
    };
    for (const ShotShareCase& c : cases) {
        dk::Random random(11);
        int hits = 0, threes = 0;
        const int shots = 20000;
        for (int i = 0; i < shots; ++i) {
            const int points = co::Shoot(c.stage, c.finished, c.player, c.computer, random);
            ASSERT_TRUE(points == 0 || points == 2 || points == 3) << points;
            hits += points > 0 ? 1 : 0;
            threes += points == 3 ? 1 : 0;
        }
        EXPECT_NEAR(static_cast<double>(hits) / shots, c.hit, 0.015) << c.name;
        EXPECT_NEAR(static_cast<double>(threes) / hits, c.three, 0.02) << c.name;
    }
}

// --- in the versus scene ------------------------------------------------------------------------------

struct MatchLog {
    std::vector<double> scoredAt; // seconds since the scene start of each score change
    std::vector<float> leftAt;    // fLeftTime at each score change
    int score = 0;
    int hits = 0;
    float checkTimer = 0.0f;
    bool resultShown = false;
};

// A computer match from the scene's start to a second after the result opened.
MatchLog PlayComputerMatch(uint32_t seed, int stage, int finishedMatches, int playerScore = 0) {
    Game game({seed, [&](hDataManager& data) {
                   versustest::SeasonedPlayer(data);
                   versustest::MatchOf(stage, true)(data);
                   data.iMultiTotalCount = finishedMatches;
               }});
    game.engine->MakeCurrent();
    game.engine->LoadScene(scenes::kSceneMultiIndex);
    game.Frame(); // the scene is built at the end of this frame
    const double start = game.engine->time().time;
    game.Find<GoalInCheck>()->Score = playerScore;
    MatchLog log;
    int last = 0;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        game.Frame();
        const int score = game.Data().iEnemyScore;
        if (score != last) {
            log.scoredAt.push_back(game.engine->time().time - start);
            log.leftAt.push_back(game.Data().fLeftTime);
            log.hits += 1;
            last = score;
        }
        if (!log.resultShown && game.Shown("ResultPanel_m")) {
            log.resultShown = true;
            frame = 60 * 60 - 60; // a second more with the panel up
        }
    }
    log.score = last;
    log.checkTimer = game.Find<EnemyScoreView_m>()->AICheckTimer;
    return log;
}

TEST(ComputerOpponentPlay, ScoresOnlyFromThreeSecondsToItsLastCheck) {
    for (uint32_t seed = 1; seed <= 24; ++seed) {
        const int stage = static_cast<int>(seed % 6) + 1;
        const MatchLog log = PlayComputerMatch(seed, stage, 10);
        SCOPED_TRACE(::testing::Message() << "seed " << seed << " stage " << stage);
        ASSERT_TRUE(log.resultShown);
        ASSERT_FALSE(log.scoredAt.empty());
        EXPECT_GE(log.scoredAt.front(), co::kStartDelay + log.checkTimer - 1e-3)
            << "the first shot waits 3 s and a pace";
        for (size_t i = 0; i < log.leftAt.size(); ++i)
            // The shot that finds less than 1.1 s left is the last one, so none comes a pace later.
            EXPECT_GT(log.leftAt[i], co::kLastCheckTime - log.checkTimer - 1.0f / 30.0f) << "change " << i;
        EXPECT_GT(log.leftAt.back(), 0.0f) << "nothing after the clock ran out";
    }
}

TEST(ComputerOpponentPlay, BeginnerCurveUpToThreeFinishedMatches) {
    // In stage 6 the table hits 65 % (two thirds of it for three points), the curve 40 % (one in ten).
    double curve = 0.0, table = 0.0;
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        curve += PlayComputerMatch(seed, 6, 3).score;
        table += PlayComputerMatch(seed, 6, 4).score;
    }
    // About 87 shots a match: 0.84 points a shot on the curve, 1.69 from the table.
    EXPECT_NEAR(curve / 6.0, 87 * 0.84, 87 * 0.84 * 0.2);
    EXPECT_NEAR(table / 6.0, 87 * 1.69, 87 * 1.69 * 0.2);
}

TEST(ComputerOpponentPlay, StageSixShootsBetterWhileTrailingByTen) {
    int even = 0, trailing = 0;
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        even += PlayComputerMatch(seed, 6, 10, 0).hits;         // never behind by ten: 65 %
        trailing += PlayComputerMatch(seed, 6, 10, 10000).hits; // always behind by ten: 85 %
    }
    EXPECT_NEAR(even / 6.0, 87 * 0.65, 87 * 0.65 * 0.12);
    EXPECT_NEAR(trailing / 6.0, 87 * 0.85, 87 * 0.85 * 0.12);
}

} // namespace
