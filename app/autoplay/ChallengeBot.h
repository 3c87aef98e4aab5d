#pragma once

#include "app/autoplay/Finger.h"
#include "app/autoplay/Shooter.h"

#include <cstdint>
#include <string>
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
// one it closes the continue offer and leaves for the menu, which ends the run. Every touch goes
// through the engine's input; the bot reads the scene and the game state but never writes them.
class ChallengeBot {
public:
    ChallengeBot(int stage, uint32_t seed, AimError error = {});

    // Before each engine frame: looks at the scene and states the finger for that frame.
    void BeforeFrame(dk::Engine& engine);

    int RunsFinished() const { return m_runsFinished; }
    // Reports of levels finished since the last call.
    std::vector<LevelReport> TakeReports();
    // Why the bot cannot go on (a locked stage, a menu with nothing it knows to tap); empty while it can.
    const std::string& Stuck() const { return m_stuck; }
    long long Throws() const { return m_shooter.Throws(); }

private:
    void InMenu(dk::Engine& engine);
    void InGame(dk::Engine& engine);
    bool TapIfThere(dk::Engine& engine, const char* name);
    void ReportLevel(dk::Engine& engine);

    int m_stage;
    Finger m_finger;
    Shooter m_shooter;
    std::vector<LevelReport> m_reports;
    std::string m_stuck;
    long long m_sceneLoadsSeen = -1;
    bool m_reported = false; // the result of the current scene is reported
    bool m_inRun = false;    // a run was started and has not ended in the menu yet
    bool m_unlockTried = false;
    int m_runsFinished = 0;
    int m_idleFrames = 0;   // frames in the menu with nothing to tap
    int m_settleFrames = 0; // frames to let a screen open before the next tap
};

} // namespace autoplay
