/*
 * Rolls the computer's shots and the time between them. It keeps no state: results depend on the
 * arguments and the random draws. Stages count from 1 while the tables count from 0, so KnownStage
 * guards each lookup and other stages get fallback values.
 */
#include "versus/ComputerOpponent.h"

#include "platform/engine/Services.h"

namespace computer_opponent {

namespace {
bool KnownStage(int32_t stageKind) {
    return stageKind >= 1 && stageKind <= static_cast<int32_t>(kShotTable.size());
}

// Points of a hit: three when a draw from [1, 101) is above the threshold.
int HitPoints(int threeAbove, dk::Random& random) {
    // With a threshold of 80, draws 81 to 100 give three points, which is 20 percent of hits.
    return random.Range(1, 101) > threeAbove ? 3 : 2;
}
} // namespace

float CheckTimerFor(int32_t stageKind, dk::Random& random) {
    if (!KnownStage(stageKind))
        return kShotPace[0].first;
    const ShotPace& pace = kShotPace[static_cast<size_t>(stageKind - 1)];
    if (pace.first == pace.second)
        return pace.first;
    return random.Range(1, 3) == 1 ? pace.first : pace.second;
}

const ShotTable& ShotTableFor(int32_t stageKind) {
    return KnownStage(stageKind) ? kShotTable[static_cast<size_t>(stageKind - 1)] : kOtherStage;
}

int HitChance(int32_t stageKind, int32_t playerScore, int32_t enemyScore) {
    const ShotTable& table = ShotTableFor(stageKind);
    // With the player at 30, a computer at 20 uses the trailing chance (20 < 20 is false), while
    // one at 21 uses the normal chance.
    return playerScore - kTrailingBy < enemyScore ? table.hitChance : table.hitChanceTrailing;
}

int Shoot(int32_t stageKind, int32_t finishedMatches, int32_t playerScore, int32_t enemyScore,
          dk::Random& random) {
    if (finishedMatches <= kBeginnerMatches) {
        if (random.Range(1, 101) > kBeginnerHitChance)
            return 0;
        return HitPoints(kBeginnerThreeAbove, random);
    }
    // A miss costs one draw, a hit two. In stage 6 while trailing, 85 percent go in and 60 percent
    // of those score three.
    if (random.Range(1, 101) > HitChance(stageKind, playerScore, enemyScore))
        return 0;
    return HitPoints(ShotTableFor(stageKind).threeAbove, random);
}

} // namespace computer_opponent
