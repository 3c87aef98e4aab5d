#include "play/GoalInCheck.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "play/ScoreBoard.h"
#include "play/StageBest.h"
#include "play/StartBlockPad.h"
#include "state/AddSaturating.h"
#include "state/hDataManager.h"
#include "versus/hNetworkMessage.h"

#include <string>

void GoalInCheck::Created() {
    Score = hDataManager::getInstance()->iSaveScore; // carried over from the run's earlier levels
    const dk::OperationRegistry& ops = engine().operations();
    SingleScoreboard = engine().FindObjectOfType<ScoreBoard>();
    MultiScoreboard = ops.FindActive(engine(), "ScoreBoard_m");
    Audio = gameObject().GetComponent<dk::AudioSource>();
    _3pointEffectSound = engine().resources().LoadClip("Audio/5");
}

void GoalInCheck::TriggerEntered(dk::Collider& other) {
    // Only the ball that passed the upper trigger last scores; one coming from below scores nothing.
    if (&other != expectedCollider || other.gameObject().tag != "Ball")
        return;
    expectedCollider = nullptr;
    // The level's clock has not started while the opening pad stands: a ball that slipped past the
    // swinging pad scores nothing.
    if (engine().FindObjectOfType<StartBlockPad>()) {
        engine().log().Write("GoalInCheck: a ball through the hoop during the stage opening scores nothing");
        return;
    }
    engine().operations().CallOnObject(other.gameObject(), "IsCleanShoot", "");
}

void GoalInCheck::ExpectedCollider(dk::Collider* collider) {
    expectedCollider = collider;
}

// In this order: the score and goal count; the score text; the goal sounds and the clean-shot
// counters; the scoreboard picture and the stage's best score (stages 1 to 6 only); the report to the
// host.
void GoalInCheck::AddScore(int addScore) {
    // A versus result on screen is final: a ball still in flight when a rematch request lets time run
    // again must not change the payout the panel shows.
    if (engine().operations().FindActive(engine(), "ResultPanel_m")) {
        engine().log().Write("AddScore: a goal after the versus result; ignored");
        return;
    }
    hDataManager& data = *hDataManager::getInstance();
    // In versus the buzzer ends scoring: a ball still in the air at the time-out, or thrown before
    // the clock starts, does not count. The opponent sees a goal only when it is relayed before its
    // own result shows, so a goal in this player's time-out blink could count here and never there,
    // and the two scoreboards would disagree on who won.
    if (!data.bTimeCountStart && engine().operations().FindActive(engine(), "EnemyScoreView_m")) {
        engine().log().Write("AddScore: a versus goal while the match clock stands; ignored");
        return;
    }
    AddSaturating(Score, addScore);
    AddSaturating(data.iGoalCount, 1);

    // The scene data always has a score display; without one the goal still counts in full.
    engine().operations().CallOnType(engine(), "ScoreView", "ScoreReText", "");

    PlayGoalSounds(addScore);
    if (addScore == 3) {
        AddSaturating(data.iMainMenuTapCount, 1);
        AddSaturating(data.iToTalCleanShot, 1);
    }

    if (data.iStageKind >= 1 && data.iStageKind <= 6) {
        ShowGoalOnScoreboard(addScore);
        // The versus scene (the one with the opponent's score display) keeps the stage's best as it
        // is; its own scoreboard shows the goal pictures there.
        if (!engine().operations().FindActive(engine(), "EnemyScoreView_m"))
            RaiseStageBest(); // reaches the save file with the next save
        else if (MultiScoreboard)
            engine().operations().CallOnObject(MultiScoreboard->gameObject(), "ScoreBoardGoal_Multi",
                                               std::to_string(addScore));
    }

    hNetworkMessage::getInstance()->JniMessage(MSG_GOALIN, addScore, 0);
}

void GoalInCheck::PlayGoalSounds(int addScore) {
    if (!hDataManager::getInstance()->bIsSound)
        return;
    if (addScore == 3) {
        PlayScoreboardSound();
        if (Audio) {
            Audio->clip = _3pointEffectSound;
            Audio->Play();
        }
    } else if (addScore == 2 && Audio) {
        Audio->clip = _2pointSound;
        Audio->Play();
    }
}

void GoalInCheck::PlayScoreboardSound() {
    // The scoreboard's own audio source: the single-player one, else the versus one (on its object).
    dk::AudioSource* source = nullptr;
    if (SingleScoreboard)
        source = SingleScoreboard->_Audio;
    else if (MultiScoreboard)
        source = MultiScoreboard->gameObject().GetComponent<dk::AudioSource>();
    if (source)
        source->Play(); // neither scoreboard in the scene: no scoreboard sound
}

void GoalInCheck::ShowGoalOnScoreboard(int addScore) {
    if (!SingleScoreboard)
        return;
    hDataManager& data = *hDataManager::getInstance();
    const int32_t* best = StageBestScore(data, data.iStageKind);
    // The first goal of the run that beats the stage's best shows the new-best picture; every other
    // goal shows its points.
    if (best && Score > *best && !data.bHighScoreNew) {
        data.bHighScoreNew = true;
        SingleScoreboard->ShowGoalImage(eScoreboard_ImageKind::eNewImage);
    } else if (addScore == 3 || addScore == 2) {
        SingleScoreboard->ShowGoalImage(addScore == 3 ? eScoreboard_ImageKind::e3PointImage
                                                      : eScoreboard_ImageKind::e2PointImage);
    }
}

void GoalInCheck::RaiseStageBest() {
    hDataManager& data = *hDataManager::getInstance();
    if (int32_t* best = StageBestScore(data, data.iStageKind); best && Score > *best)
        *best = Score;
}
