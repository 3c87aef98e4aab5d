/*
 * Drives challenge runs as a small state machine over the active scene. The base class calls Act
 * only when the screen has settled and the finger is free; Act then handles the menu or the court,
 * and other scenes are left to pass. A run begins with the tap on the start button and is counted
 * when the menu is seen again, while each result screen adds one report for TakeReports to hand
 * out.
 */
#include "app/autoplay/ChallengeBot.h"

#include "platform/engine/Engine.h"
#include "play/BallScript.h"
#include "play/ChallengeTables.h"
#include "play/GoalInCheck.h"
#include "play/InGameButton.h"
#include "play/RimScript.h"
#include "services/SCENENUM.h"
#include "state/hDataManager.h"

#include <string>

namespace autoplay {

ChallengeBot::ChallengeBot(int stage, uint32_t seed, AimError error)
    : Bot(seed, error, BallScript::kDragZ), m_stage(stage) {}

bool ChallengeBot::InSteadyPlay(dk::Engine& engine) const {
    const RimScript* rim = engine.FindObjectOfType<RimScript>();
    const hDataManager* data = hDataManager::getInstance();
    return rim && rim->MoveStarted() && data && data->bTimeCountStart && !data->bIsPopup;
}

std::vector<LevelReport> ChallengeBot::TakeReports() {
    std::vector<LevelReport> taken;
    taken.swap(m_reports);
    return taken;
}

void ChallengeBot::SceneLoaded(dk::Engine& engine) {
    (void)engine;
    // Each level's result belongs to one scene load, so a new scene makes the next result
    // reportable again.
    m_reported = false;
}

void ChallengeBot::Act(dk::Engine& engine) {
    if (engine.ActiveScene() == Scene_MainMenu)
        InMenu(engine);
    else if (engine.ActiveScene() == Scene_InGame)
        InGame(engine);
}

void ChallengeBot::InMenu(dk::Engine& engine) {
    // Seeing the menu with m_inRun set means the run is over. This relies on the court scene
    // having replaced the menu by the time the pause after the start tap ends.
    if (m_inRun) { // back from a run; the next one starts with the next look
        m_inRun = false;
        ++m_runsFinished;
        return;
    }
    if (TapIfThere(engine, "StartBt")) {
        m_inRun = true;
        m_unlockTried = false;
        ResetIdle();
        return;
    }
    if (engine.Find("UnlockBt")) {
        // The unlock button still being there after a tap on it means the stage did not open, so
        // the bot stops instead of tapping forever. The flag is set only if the tap was really
        // planned.
        if (m_unlockTried) {
            Stop("stage " + std::to_string(m_stage) + " is locked and there are not enough coins to open it");
            return;
        }
        m_unlockTried = TapIfThere(engine, "UnlockBt");
        return;
    }
    if (CloseMenuPopup(engine))
        return;
    TapStageOrTab(engine, "Stage_" + std::to_string(m_stage), "ChallengeWindowSwapBt");
}

void ChallengeBot::InGame(dk::Engine& engine) {
    const dk::GameObject* result = engine.Find("resultPanel");
    if (result && result->ActiveSelf()) {
        // Reported before any tap, since the tap may load another scene. This branch runs again
        // until the panel goes away, and m_reported keeps the level from being listed twice.
        ReportLevel(engine);
        // Passed: on to the next level. Failed: no continue; close the offer, then leave.
        if (TapIfThere(engine, "NextButton") || TapIfThere(engine, "ContinueCloseButton"))
            return;
        TapIfThere(engine, "FailExitButton");
        return;
    }
    m_shooter.Watch(engine, m_finger);
}

void ChallengeBot::ReportLevel(dk::Engine& engine) {
    if (m_reported)
        return;
    m_reported = true;
    const hDataManager& data = *hDataManager::getInstance();
    const GoalInCheck* goal = engine.FindObjectOfType<GoalInCheck>();
    const InGameButton* controller = engine.FindObjectOfType<InGameButton>();
    LevelReport report;
    // The current run is not counted until the menu returns, so the first run is reported as 1
    // while m_runsFinished is still 0.
    report.run = m_runsFinished + 1;
    report.level = data.iStageLevel;
    report.score = goal ? goal->Score : 0;
    report.target = data.iPurposeScore;
    report.goals = data.iGoalCount;
    report.coins =
        challenge::CoinCredit(data.iGoalCount, data.iStageKind, controller ? controller->BonusPercent : 0.0f);
    // Reaching the target exactly is a pass: 20 points against a target of 20 count as passed.
    // Without a GoalInCheck in the scene the score is taken as 0.
    report.passed = report.score >= report.target;
    m_reports.push_back(report);
}

} // namespace autoplay
