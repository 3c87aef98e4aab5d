#pragma once

// The computer opponent's shooting, as data and pure rules: how often it shoots in each stage, how
// often a shot goes in and how often a hit is worth three points. EnemyScoreView_m runs it in time.

#include <array>
#include <cstdint>

namespace dk {
class Random;
}

namespace computer_opponent {

// Matches a player must have finished before the stage table applies; up to this many the
// computer shoots on the beginner curve.
inline constexpr int32_t kBeginnerMatches = 3;
inline constexpr int kBeginnerHitChance = 40;  // percent
inline constexpr int kBeginnerThreeAbove = 90; // three points when the second draw is above this

inline constexpr float kStartDelay = 3.0f;    // seconds of scaled time from the scene start
inline constexpr float kLastCheckTime = 1.1f; // seconds left below which the computer stops

// Seconds between two shots by stage 1..6; in stages 2 and 4 an even draw picks one of the two.
struct ShotPace {
    float first;  // the draw 1 of [1, 3)
    float second; // the draw 2
};
inline constexpr std::array<ShotPace, 6> kShotPace = {{
    {0.8f, 0.8f},
    {0.8f, 0.7f},
    {0.7f, 0.7f},
    {0.7f, 0.6f},
    {0.6f, 0.6f},
    {0.5f, 0.5f},
}};

// Hit chance in percent, and the three-point threshold, by stage 1..6. From stage 4 on the computer
// shoots better (hitChanceTrailing) while it trails the player by 10 points or more.
struct ShotTable {
    int hitChance;
    int hitChanceTrailing;
    int threeAbove;
};
inline constexpr std::array<ShotTable, 6> kShotTable = {{
    {50, 50, 80},
    {50, 50, 70},
    {60, 60, 60},
    {60, 65, 50},
    {60, 70, 40},
    {65, 85, 40},
}};
inline constexpr ShotTable kOtherStage = {50, 50, 90};
inline constexpr int32_t kTrailingBy = 10; // points

// Seconds between two shots in the stage; the draw is made only in the stages that need one.
float CheckTimerFor(int32_t stageKind, dk::Random& random);

// The stage's table (kOtherStage outside 1..6).
const ShotTable& ShotTableFor(int32_t stageKind);
// The hit chance with the player at playerScore and the computer at enemyScore.
int HitChance(int32_t stageKind, int32_t playerScore, int32_t enemyScore);

// One shot: the points it scores (0, 2 or 3), drawn from the beginner curve while the player has
// finished kBeginnerMatches matches or fewer, else from the stage table.
int Shoot(int32_t stageKind, int32_t finishedMatches, int32_t playerScore, int32_t enemyScore,
          dk::Random& random);

} // namespace computer_opponent
