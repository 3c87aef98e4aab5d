#include "app/autoplay/Autoplay.h"

#include "app/autoplay/ChallengeSession.h"
#include "app/autoplay/ScratchFolder.h"
#include "platform/engine/Engine.h"
#include "state/hDataManager.h"

#include <cstdio>
#include <functional>
#include <ostream>
#include <string>

namespace app {

namespace {

constexpr double kGameSecondsPerRun = 60.0 * 60.0; // a run that lasts an hour of game time is stuck

// Versus matches need the versus court, which this build does not have yet.
bool Available(const DesktopOptions& options, std::ostream& err) {
    if (options.autoplay == "challenge")
        return true;
    err << "error: --autoplay " << options.autoplay << " is not available in this build\n";
    return false;
}

void PrintLevel(std::ostream& out, const autoplay::LevelReport& r) {
    out << "run=" << r.run << " level=" << r.level << " score=" << r.score << " target=" << r.target
        << " goals=" << r.goals << " coins=" << r.coins << " result=" << (r.passed ? "passed" : "failed")
        << '\n';
}

int PlayChallenge(const DesktopOptions& options, autoplay::ChallengeSession& session, std::ostream& out,
                  std::ostream& err) {
    if (!session.HasMainMenu()) {
        err << "error: the game has no main menu\n";
        return 1;
    }
    dk::Engine* engine = &session.engine();
    autoplay::ChallengeBot& bot = session.bot();
    int bestLevel = 0;
    int levelsPassed = 0;
    long long goals = 0;
    double runStart = 0.0;
    int runsSeen = 0;
    while (bot.RunsFinished() < options.autoplayRuns) {
        if (!session.Frame()) {
            out << "window=closed\n";
            break;
        }
        for (const autoplay::LevelReport& report : bot.TakeReports()) {
            PrintLevel(out, report);
            bestLevel = std::max(bestLevel, report.level);
            levelsPassed += report.passed ? 1 : 0;
            if (!report.passed)
                goals += report.goals;
        }
        if (bot.RunsFinished() != runsSeen) {
            runsSeen = bot.RunsFinished();
            runStart = engine->time().unscaledTime;
        }
        if (!bot.Stuck().empty()) {
            err << "error: autoplay stopped: " << bot.Stuck() << '\n';
            return 1;
        }
        if (engine->time().unscaledTime - runStart > kGameSecondsPerRun) {
            err << "error: autoplay stopped: run " << runsSeen + 1 << " went on for an hour of game time\n";
            return 1;
        }
        if (engine->app().QuitRequested()) {
            err << "error: autoplay stopped: the game quit\n";
            return 1;
        }
    }
    const hDataManager& data = *hDataManager::getInstance();
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", engine->time().unscaledTime);
    out << "summary runs=" << bot.RunsFinished() << " levels_passed=" << levelsPassed
        << " best_level=" << bestLevel << " goals=" << goals << " throws=" << bot.Throws()
        << " coin_balance=" << data.iCoin << " game_seconds=" << seconds << '\n';
    return 0;
}

} // namespace

int RunAutoplay(const DesktopOptions& options, std::ostream& out, std::ostream& err) {
    if (!Available(options, err))
        return 1;
    GameOptions game = options.ToGameOptions();
    autoplay::ScratchFolder scratch;
    if (!options.dataDirGiven || !options.cacheDirGiven) {
        if (scratch.Path().empty()) {
            err << "error: cannot make a temporary folder for the autoplay's save\n";
            return 1;
        }
        if (!options.dataDirGiven)
            game.dataDir = scratch.Path() + "/data";
        if (!options.cacheDirGiven)
            game.cacheDir = scratch.Path() + "/cache";
    }
    autoplay::ChallengeSession session(game, options.autoplayStage, options.seed, options.FrameSeconds());
    return PlayChallenge(options, session, out, err);
}

int RunAutoplay(const DesktopOptions& options, dk::Engine& engine, const std::function<bool(float)>& frame,
                std::ostream& out, std::ostream& err) {
    if (!Available(options, err))
        return 1;
    autoplay::ChallengeSession session(engine, frame, options.autoplayStage, options.seed,
                                       options.FrameSeconds());
    return PlayChallenge(options, session, out, err);
}

} // namespace app
