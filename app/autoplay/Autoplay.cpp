#include "app/autoplay/Autoplay.h"

#include "app/autoplay/ChallengeBot.h"
#include "app/core/GameSetup.h"
#include "play/InGameButton.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UiHitTest.h"
#include "state/hDataManager.h"

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <random>
#include <string>

namespace app {

namespace {

constexpr double kGameSecondsPerRun = 60.0 * 60.0; // a run that lasts an hour of game time is stuck

// A fresh folder under the system's temporary folder, removed when the run is over.
class ScratchFolder {
public:
    ScratchFolder() {
        std::error_code ec;
        const auto base = std::filesystem::temp_directory_path(ec);
        std::random_device entropy;
        for (int attempt = 0; attempt < 100 && m_path.empty(); ++attempt) {
            const auto candidate = base / ("dunkavor-autoplay-" + std::to_string(entropy()));
            if (std::filesystem::create_directory(candidate, ec))
                m_path = candidate.string();
        }
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

void PrintLevel(std::ostream& out, const autoplay::LevelReport& r) {
    out << "run=" << r.run << " level=" << r.level << " score=" << r.score << " target=" << r.target
        << " goals=" << r.goals << " coins=" << r.coins << " result=" << (r.passed ? "passed" : "failed") << '\n';
}

int PlayChallenge(const DesktopOptions& options, GameOptions game, std::ostream& out, std::ostream& err) {
    auto engine = CreateGameEngine(game);
    engine->MakeCurrent();
    dk::UiEventSystem::Install(*engine); // taps reach the buttons, as in the window
    // Straight to the main menu: the opening scenes talk to the network, which a repeatable run must not.
    if (!engine->HasScene(challenge::kMainMenuScene)) {
        err << "error: the game has no main menu\n";
        return 1;
    }
    engine->LoadScene(challenge::kMainMenuScene);

    autoplay::ChallengeBot bot(options.autoplayStage, options.seed);
    const float frame = options.FrameSeconds();
    int bestLevel = 0;
    int levelsPassed = 0;
    long long goals = 0;
    double runStart = 0.0;
    int runsSeen = 0;
    while (bot.RunsFinished() < options.autoplayRuns) {
        bot.BeforeFrame(*engine);
        engine->Frame(frame);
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
    out << "summary runs=" << bot.RunsFinished() << " levels_passed=" << levelsPassed << " best_level=" << bestLevel
        << " goals=" << goals << " throws=" << bot.Throws() << " coin_balance=" << data.iCoin
        << " game_seconds=" << seconds << '\n';
    return 0;
}

} // namespace

int RunAutoplay(const DesktopOptions& options, std::ostream& out, std::ostream& err) {
    GameOptions game = options.ToGameOptions();
    ScratchFolder scratch;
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
    if (options.autoplay == "challenge")
        return PlayChallenge(options, game, out, err);
    err << "error: --autoplay " << options.autoplay << " is not available in this build\n";
    return 1;
}

} // namespace app
