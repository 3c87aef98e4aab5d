#pragma once

#include "app/autoplay/Bot.h"

#include <cstdint>
#include <vector>

namespace dk {
class Engine;
}

namespace autoplay {

// What one level of a run came to, as its result screen shows it.
struct LevelReport {
    int run = 0; // 1-based
    int level = 0;
    int score = 0;
    int target = 0;
    int goals = 0;       // goals of the run so far
    long long coins = 0; // coins the run has earned so far
    bool passed = false;
};

// Plays whole challenge runs of one stage the way a player does: in the main menu it opens the stage
// and starts it, on the court it throws (see Shooter), on a passed level it taps "next", on a failed
// one it closes the continue offer and leaves for the menu, which ends the run.
class ChallengeBot : public Bot {
public:
    ChallengeBot(int stage, uint32_t seed, AimError error = {});

    bool InSteadyPlay(dk::Engine& engine) const override;

    int RunsFinished() const { return m_runsFinished; }
    // A run was started and the bot has not seen the menu after it yet.
    bool InRun() const { return m_inRun; }
    // Reports of levels finished since the last call.
    std::vector<LevelReport> TakeReports();

protected:
    void Act(dk::Engine& engine) override;
    void SceneLoaded(dk::Engine& engine) override;

private:
    void InMenu(dk::Engine& engine);
    void InGame(dk::Engine& engine);
    void ReportLevel(dk::Engine& engine);

    int m_stage;
    std::vector<LevelReport> m_reports;
    bool m_reported = false; // the result of the current scene is reported
    bool m_inRun = false;
    bool m_unlockTried = false;
    int m_runsFinished = 0;
};

} // namespace autoplay
