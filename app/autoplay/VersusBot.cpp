#include "app/autoplay/VersusBot.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Text.h"
#include "play/BallScript.h"
#include "play/GoalInCheck.h"
#include "services/SCENENUM.h"
#include "state/hDataManager.h"
#include "versus/MultiStake.h"
#include "versus/RimMove_m.h"

#include <string>

namespace autoplay {

namespace {
constexpr int kEarningStage = 1; // open in every game
constexpr uint32_t kEarnerSeedOffset = 0x9e3779b9u;
// The waiting room falls back to the computer after 8 seconds and loads the court about 2 seconds
// later; a panel up for a minute has lost its way.
constexpr long long kWaitingPatienceFrames = 60 * 60;
constexpr int kResultPatienceFrames = 60; // a second for the result panel's buttons to come up
constexpr int kRematchPatienceFrames = 60 * 15; // the opponent has this long to answer a rematch

const dk::GameObject* Shown(dk::Engine& engine, const char* name) {
    const dk::GameObject* object = engine.Find(name);
    return object && object->ActiveInHierarchy() ? object : nullptr;
}

// The whole number a result label shows, its group separators, signs and any other marks left out
// ("1,000" and "+50" as the panel writes them, "5000,000" included).
long long LabelNumber(const dk::GameObject* label) {
    const dk::Text* text = label ? label->GetComponent<dk::Text>() : nullptr;
    long long number = 0;
    if (text)
        for (const char c : text->text)
            if (c >= '0' && c <= '9')
                number = number * 10 + (c - '0');
    return number;
}

std::string Coins(long long amount) {
    return std::to_string(amount) + " coins";
}
} // namespace

VersusBot::VersusBot(int stage, uint32_t seed, AimError error)
    : Bot(seed, error, BallScript::kDragZVersus), m_stage(stage),
      m_earner(kEarningStage, seed ^ kEarnerSeedOffset, error) {}

std::vector<MatchReport> VersusBot::TakeMatchReports() {
    std::vector<MatchReport> taken;
    taken.swap(m_matchReports);
    return taken;
}

std::vector<EarningReport> VersusBot::TakeEarningReports() {
    std::vector<EarningReport> taken;
    taken.swap(m_earningReports);
    return taken;
}

bool VersusBot::InSteadyPlay(dk::Engine& engine) const {
    const hDataManager* data = hDataManager::getInstance();
    const GoalInCheck* goal = engine.FindObjectOfType<GoalInCheck>();
    return engine.ActiveScene() == Scene_Multi && !m_earning && data && data->bTimeCountStart &&
           !data->bIsPopup && data->iEnemyScore > 0 && goal && goal->Score >= RimMove_m::kMoveFromScore;
}

long long VersusBot::Stake() const {
    return MultiStakeOf(m_stage);
}

void VersusBot::BeforeFrame(dk::Engine& engine) {
    if (m_earning)
        WhileEarning(engine);
    else
        Bot::BeforeFrame(engine);
}

void VersusBot::SceneLoaded(dk::Engine& engine) {
    if (engine.ActiveScene() == Scene_Multi) {
        m_rematch = m_resultRead; // the court came back without the menu in between
        if (m_rematch)
            FinishMatch();
        const hDataManager* data = hDataManager::getInstance();
        m_goalsAtStart = data->iGoalCount;
        m_opponentRemote = !data->bIsAI;
        m_oppName = data->sOppName;
        m_rematchFrames = 0;
    }
    m_waitingFrames = 0;
}

void VersusBot::Act(dk::Engine& engine) {
    if (engine.ActiveScene() == Scene_MainMenu)
        InMenu(engine);
    else if (engine.ActiveScene() == Scene_Multi)
        InMatch(engine);
}

void VersusBot::InMenu(dk::Engine& engine) {
    if (m_resultRead)
        FinishMatch();
    if (Shown(engine, "MultiWaitingPanel")) { // searching; the computer comes when nobody does
        ResetIdle();
        if (++m_waitingFrames > kWaitingPatienceFrames)
            Stop("the waiting room found no opponent in a minute");
        return;
    }
    m_waitingFrames = 0;
    if (CloseMenuPopup(engine))
        return;
    const long long coins = hDataManager::getInstance()->iCoin;
    if (coins < Stake()) {
        if (Stake() - coins > kMostCoinsToEarn) {
            Stop("stage " + std::to_string(m_stage) + "'s stake is " + Coins(Stake()) +
                 " and the player has " + Coins(coins) + "; the bot earns at most " +
                 Coins(kMostCoinsToEarn) +
                 " toward a stake in challenge runs (a --data-dir whose save holds the coins plays it)");
            return;
        }
        StartEarning();
        return;
    }
    TapStageOrTab(engine, "Multi_" + std::to_string(m_stage) + "_Stage", "MultiWindowSwapBt");
}

void VersusBot::InMatch(dk::Engine& engine) {
    if (!Shown(engine, "ResultPanel_m")) {
        m_shooter.Watch(engine, m_finger);
        return;
    }
    ReadResult(engine);
    // Another match when the coins pay its stake (the same opponent when it is still there);
    // otherwise back to the menu, to earn them.
    const long long coinsAfter = hDataManager::getInstance()->iCoin + m_current.coins;
    const bool last = m_matchesWanted > 0 && m_matchesFinished + 1 >= m_matchesWanted;
    if (!last && coinsAfter >= Stake() && Shown(engine, "RetryBt") && m_rematchFrames <= kRematchPatienceFrames) {
        if (m_rematchFrames++ == 0)
            TapIfThere(engine, "RetryBt");
        ResetIdle();
        return;
    }
    if ((!last && coinsAfter >= Stake() && TapIfThere(engine, "FindBt")) || TapIfThere(engine, "ResultExitBt"))
        return;
    if (++m_resultFrames > kResultPatienceFrames)
        Stop("the result panel offers nothing the bot can tap (ResultExitBt: " +
             WhyNotTappable(engine, "ResultExitBt") + ")");
}

void VersusBot::ReadResult(dk::Engine& engine) {
    if (m_resultRead)
        return;
    m_resultRead = true;
    m_resultFrames = 0;
    m_current = {};
    m_current.match = m_matchesFinished + 1;
    m_current.score = static_cast<int>(LabelNumber(engine.Find("myScore")));
    m_current.oppScore = static_cast<int>(LabelNumber(engine.Find("oppScore")));
    m_current.result = m_current.score > m_current.oppScore   ? MatchResult::Win
                       : m_current.score < m_current.oppScore ? MatchResult::Lose
                                                              : MatchResult::Draw;
    m_current.goals = hDataManager::getInstance()->iGoalCount - m_goalsAtStart;
    m_current.stake = Stake();
    m_current.coins = LabelNumber(engine.Find("GetCoinText")) + LabelNumber(engine.Find("getBonusText"));
    m_current.remote = m_opponentRemote;
    m_current.rematch = m_rematch;
    m_current.oppName = m_oppName;
}

// Back in the menu: the payout is in the coins.
void VersusBot::FinishMatch() {
    m_resultRead = false;
    m_current.coinBalance = hDataManager::getInstance()->iCoin;
    m_matchReports.push_back(m_current);
    ++m_matchesFinished;
}

void VersusBot::StartEarning() {
    m_earning = true;
    m_earningRunsInARow = 0;
    m_earnerRunsSeen = m_earner.RunsFinished();
}

// The challenge bot plays whole runs until the coins pay the stake; it is asked only between runs.
void VersusBot::WhileEarning(dk::Engine& engine) {
    m_earner.BeforeFrame(engine);
    for (const LevelReport& level : m_earner.TakeReports())
        if (!level.passed) { // the run's last level
            m_earnerRun.goals = level.goals;
            m_earnerRun.coins = level.coins;
        }
    if (!m_earner.Stuck().empty()) {
        Stop("earning the stake in challenge runs: " + m_earner.Stuck());
        m_earning = false;
        return;
    }
    if (m_earner.RunsFinished() == m_earnerRunsSeen || m_earner.InRun())
        return;
    m_earnerRunsSeen = m_earner.RunsFinished();
    ++m_earningRuns;
    ++m_earningRunsInARow;
    const long long coins = hDataManager::getInstance()->iCoin;
    m_earnerRun.run = m_earningRuns;
    m_earnerRun.coinBalance = coins;
    m_earningReports.push_back(m_earnerRun);
    m_earnerRun = {};
    m_earning = coins < Stake();
    if (m_earning && m_earningRunsInARow >= kMostEarningRuns) {
        Stop(std::to_string(kMostEarningRuns) + " challenge runs in a row did not earn the stake of " +
             Coins(Stake()) + "; the player has " + Coins(coins));
        m_earning = false;
    }
}

} // namespace autoplay
