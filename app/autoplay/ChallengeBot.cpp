#include "app/autoplay/ChallengeBot.h"

#include "platform/engine/Engine.h"
#include "play/ChallengeTables.h"
#include "play/GoalInCheck.h"
#include "play/InGameButton.h"
#include "state/hDataManager.h"

#include <string>

namespace autoplay {

namespace {
constexpr int kSettleFrames = 12;            // a fifth of a second for a screen to come up
constexpr int kMenuPatienceFrames = 60 * 30; // half a minute in the menu with nothing to tap
// The menu's own popups that stand between the player and the stages: the daily reward, the gifts,
// the request for a review (declined) and the quit question (stay).
constexpr const char* kMenuPopupButtons[] = {"EveryDayOkBt", "GiftOkBt", "RewardGiftBt", "ReviewPanelNoBt",
                                             "QuitPopupPanelNoBt"};
} // namespace

ChallengeBot::ChallengeBot(int stage, uint32_t seed, AimError error)
    : m_stage(stage), m_shooter(seed, error) {}

std::vector<LevelReport> ChallengeBot::TakeReports() {
    std::vector<LevelReport> taken;
    taken.swap(m_reports);
    return taken;
}

void ChallengeBot::BeforeFrame(dk::Engine& engine) {
    if (engine.SceneLoadCount() != m_sceneLoadsSeen) {
        m_sceneLoadsSeen = engine.SceneLoadCount();
        m_reported = false;
        m_settleFrames = kSettleFrames;
        m_shooter.NewLevel();
    }
    if (m_settleFrames > 0)
        --m_settleFrames;
    else if (m_stuck.empty() && !m_finger.Busy()) {
        if (engine.ActiveScene() == challenge::kMainMenuScene)
            InMenu(engine);
        else if (engine.ActiveScene() == challenge::kInGameScene)
            InGame(engine);
    }
    m_finger.Feed(engine.input());
}

bool ChallengeBot::TapIfThere(dk::Engine& engine, const char* name) {
    glm::vec2 centre;
    if (!TappableButton(engine, name, centre))
        return false;
    m_finger.Tap(centre);
    m_settleFrames = kSettleFrames;
    return true;
}

void ChallengeBot::InMenu(dk::Engine& engine) {
    if (m_inRun) { // back from a run
        m_inRun = false;
        ++m_runsFinished;
    }
    const std::string stageButton = "Stage_" + std::to_string(m_stage);
    if (TapIfThere(engine, "StartBt")) {
        m_inRun = true;
        m_unlockTried = false;
        m_idleFrames = 0;
        return;
    }
    if (engine.Find("UnlockBt")) {
        if (m_unlockTried) {
            m_stuck =
                "stage " + std::to_string(m_stage) + " is locked and there are not enough coins to open it";
            return;
        }
        m_unlockTried = TapIfThere(engine, "UnlockBt");
        return;
    }
    for (const char* popupButton : kMenuPopupButtons)
        if (TapIfThere(engine, popupButton))
            return;
    if (TapIfThere(engine, stageButton.c_str()) || TapIfThere(engine, "ChallengeWindowSwapBt")) {
        m_idleFrames = 0;
        return;
    }
    if (++m_idleFrames > kMenuPatienceFrames)
        m_stuck = "the main menu shows nothing the bot knows to tap (" + stageButton + ": " +
                  WhyNotTappable(engine, stageButton.c_str()) + ")";
}

void ChallengeBot::InGame(dk::Engine& engine) {
    const dk::GameObject* result = engine.Find("resultPanel");
    if (result && result->ActiveSelf()) {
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
    report.run = m_runsFinished + 1;
    report.level = data.iStageLevel;
    report.score = goal ? goal->Score : 0;
    report.target = data.iPurposeScore;
    report.goals = data.iGoalCount;
    report.coins =
        challenge::CoinCredit(data.iGoalCount, data.iStageKind, controller ? controller->BonusPercent : 0.0f);
    report.passed = report.score >= report.target;
    m_reports.push_back(report);
}

} // namespace autoplay
