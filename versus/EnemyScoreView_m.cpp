/*
 * Keeps the opponent's score text equal to the shared iEnemyScore and raises that score from two
 * sources: points passed to NativeAddScore and the computer's shots. The text is rewritten from
 * the shared value every frame, so neither source has to touch it. StartAI runs a delay sequence
 * that hands over to a looping shot sequence.
 */
#include "versus/EnemyScoreView_m.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Text.h"
#include "play/DigitsFormat.h"
#include "play/GoalInCheck.h"
#include "state/AddSaturating.h"
#include "state/ValueText.h"
#include "state/hDataManager.h"
#include "versus/ComputerOpponent.h"

#include <algorithm>
#include <limits>

namespace {
constexpr const char* kStartSequence = "StartAI";
constexpr const char* kShotSequence = "AIScoreCheck";
} // namespace

void EnemyScoreView_m::Created() {
    text = gameObject().GetComponent<dk::Text>();
    _score = engine().FindObjectOfType<GoalInCheck>();
}

void EnemyScoreView_m::FirstFrame() {
    ShowScore();
    const hDataManager& data = *hDataManager::getInstance();
    // Set for a remote match too: StartAI may be called later, and AIScoreCheck then waits by this
    // value.
    AICheckTimer = computer_opponent::CheckTimerFor(data.iStageKind, engine().random());
    if (data.bIsAI)
        StartAI();
}

void EnemyScoreView_m::EveryFrame() {
    ShowScore();
}

void EnemyScoreView_m::ShowScore() {
    if (text)
        text->text = FormatDigits(hDataManager::getInstance()->iEnemyScore, 3);
}

void EnemyScoreView_m::NativeAddScore(const std::string& scoreNum) {
    int32_t points = 0;
    if (!ParseInt32(scoreNum, points))
        return;
    if (points < 0 || points > kMaxGoalPoints) {
        engine().log().Write("NativeAddScore: '" + scoreNum + "' is no goal's points (0 to 3); ignored");
        return;
    }
    // The result on screen is what the player leaves with: the payout must match it.
    if (engine().operations().FindActive(engine(), "ResultPanel_m")) {
        engine().log().Write("NativeAddScore: '" + scoreNum + "' arrived after the result; ignored");
        return;
    }
    int32_t& score = hDataManager::getInstance()->iEnemyScore;
    // A host that reports ever more points saturates the score instead of wrapping it round.
    const int64_t sum = static_cast<int64_t>(score) + points;
    // With the score at 2147483646, 3 more points make a 64-bit sum of 2147483649, which is stored
    // as 2147483647.
    score = static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void EnemyScoreView_m::StartAI() {
    // Both names are tested because the delay and the shooting are separate sequences: a call
    // during either one must not start a second opponent.
    if (IsSequenceRunning(kStartSequence) || IsSequenceRunning(kShotSequence))
        return; // the computer already plays
    StartSequence(kStartSequence, StartAISequence());
}

dk::Sequence EnemyScoreView_m::StartAISequence() {
    co_await dk::WaitSeconds{computer_opponent::kStartDelay};
    // Read again after the delay, because the flag may have changed during the wait.
    if (hDataManager::getInstance()->bIsAI)
        StartSequence(kShotSequence, AIScoreCheck());
}

dk::Sequence EnemyScoreView_m::AIScoreCheck() {
    // One sequence for the whole match, looping, rather than one started per shot: each start
    // allocates.
    bool timeLeft = true;
    while (timeLeft) {
        co_await dk::WaitSeconds{AICheckTimer};
        hDataManager& data = *hDataManager::getInstance();
        const int32_t playerScore = _score ? _score->Score : 0;
        AddSaturating(data.iEnemyScore,
                      computer_opponent::Shoot(data.iStageKind, data.iMultiTotalCount, playerScore,
                                               data.iEnemyScore, engine().random()));
        // Tested after the shot, so the shot that finds too little time left still counts and is
        // the last one.
        timeLeft = data.fLeftTime >= computer_opponent::kLastCheckTime;
    }
}
