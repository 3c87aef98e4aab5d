/*
 * Lets a bot play a number of challenge runs or versus matches and prints a key=value line for
 * each finished level or match, then a summary. RunAutoplay chooses the folders and the engine,
 * builds a session and hands it to PlayChallenge or PlayVersus. Both pass two callbacks to
 * PlayRounds, which owns the frame loop and its stop conditions: one counts finished rounds, the
 * other drains the bot's reports after each frame. A nonzero status from the loop skips the
 * summary, and StatusAfterSaves has the last word on the exit code.
 */
#include "app/autoplay/Autoplay.h"

#include "app/autoplay/BotSession.h"
#include "app/autoplay/ScratchFolder.h"
#include "app/core/OnlineSetup.h"
#include "app/core/RunRecorder.h"
#include "app/core/Startup.h"
#include "platform/engine/Engine.h"
#include "state/hDataManager.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <thread>

namespace app {

namespace {

// A run or a match that lasts an hour of game time is stuck (a match with the challenge runs that
// earn its stake included).
constexpr double kGameSecondsPerRound = 60.0 * 60.0;

// Unscaled engine time with one decimal, so 125.04 prints as "125.0". The local buffer is copied
// into the returned string.
std::string GameSeconds(const dk::Engine& engine) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", engine.time().unscaledTime);
    return seconds;
}

// Draw leaves the switch for the shared return at the end, so the function yields a name whatever
// value comes in.
const char* ResultName(autoplay::MatchResult result) {
    switch (result) {
    case autoplay::MatchResult::Win:
        return "win";
    case autoplay::MatchResult::Lose:
        return "lose";
    case autoplay::MatchResult::Draw:
        break;
    }
    return "draw";
}

// Runs frames until the bot has finished `rounds` runs or matches; after every frame `report` prints
// what the bot has to say. 0 when all were played, 1 when the bot or the game could not go on.
template <class BotType>
int PlayRounds(autoplay::BotSession<BotType>& session, int rounds, const char* round,
               const std::function<int()>& finished, const std::function<void()>& report, std::ostream& out,
               std::ostream& err) {
    // Checked before the first frame: without the menu scene the session has loaded nothing the
    // bot could start from.
    if (!session.HasMainMenu()) {
        err << "error: the game has no main menu\n";
        return 1;
    }
    const dk::Engine& engine = session.engine();
    double roundStart = 0.0;
    int roundsSeen = 0;
    // The count is asked afresh before each frame. With `rounds` at zero or below no frame runs
    // and the result is 0.
    while (finished() < rounds) {
        // A closed window is not an error: the loop ends with status 0, so the caller still prints
        // a summary of what was played until then.
        if (!session.Frame()) {
            out << "window=closed\n";
            break;
        }
        // Reports are printed ahead of the stop checks below, so a level or match that ended in
        // this very frame still gets its line before an error message.
        report();
        // A finished round restarts the hour. If run 1 ends at 900 seconds, run 2 is stopped once
        // the clock passes 4500.
        if (finished() != roundsSeen) {
            roundsSeen = finished();
            roundStart = engine.time().unscaledTime;
        }
        if (!session.bot().Stuck().empty()) {
            err << "error: autoplay stopped: " << session.bot().Stuck() << '\n';
            return 1;
        }
        if (engine.time().unscaledTime - roundStart > kGameSecondsPerRound) {
            err << "error: autoplay stopped: " << round << ' ' << roundsSeen + 1
                << " went on for an hour of game time\n";
            return 1;
        }
        if (session.engine().app().QuitRequested()) {
            err << "error: autoplay stopped: the game quit\n";
            return 1;
        }
    }
    return 0;
}

// Prints one line per level and keeps running totals for the summary. The lambdas capture these
// locals by reference, which holds because PlayRounds uses them only during its own call.
int PlayChallenge(const DesktopOptions& options, autoplay::ChallengeSession& session, std::ostream& out,
                  std::ostream& err) {
    autoplay::ChallengeBot& bot = session.bot();
    int bestLevel = 0;
    int levelsPassed = 0;
    long long goals = 0;
    const int status = PlayRounds(
        session, options.autoplayRuns, "run", [&] { return bot.RunsFinished(); },
        [&] {
            // TakeReports empties the bot's list, so each level is printed and counted once.
            for (const autoplay::LevelReport& r : bot.TakeReports()) {
                out << "run=" << r.run << " level=" << r.level << " score=" << r.score
                    << " target=" << r.target << " goals=" << r.goals << " coins=" << r.coins
                    << " result=" << (r.passed ? "passed" : "failed") << '\n';
                bestLevel = std::max(bestLevel, r.level);
                levelsPassed += r.passed ? 1 : 0;
                // A level's goal count is the run's total so far, so only the failed level that
                // ends the run is added. A run that passes level 1 with 5 goals and fails level 2
                // at 9 adds 9, not 14.
                if (!r.passed)
                    goals += r.goals;
            }
        },
        out, err);
    if (status != 0)
        return status;
    out << "summary runs=" << bot.RunsFinished() << " levels_passed=" << levelsPassed
        << " best_level=" << bestLevel << " goals=" << goals << " throws=" << bot.Throws()
        << " coin_balance=" << hDataManager::getInstance()->iCoin
        << " game_seconds=" << GameSeconds(session.engine()) << '\n';
    return 0;
}

// The versus counterpart of PlayChallenge: it drains two report lists, one for the challenge runs
// that earn a stake and one for the matches. Only matches count towards the rounds wanted and the
// goals in the summary.
int PlayVersus(const DesktopOptions& options, autoplay::VersusSession& session, std::ostream& out,
               std::ostream& err) {
    autoplay::VersusBot& bot = session.bot();
    // The bot learns the number of matches before the first frame runs.
    bot.SetMatchesWanted(options.autoplayRuns);
    int outcomes[3] = {0, 0, 0}; // by MatchResult
    long long goals = 0;
    const int status = PlayRounds(
        session, options.autoplayRuns, "match", [&] { return bot.MatchesFinished(); },
        [&] {
            // Earnings come first, so when both lists have entries in one frame the "earn" lines
            // stand above the "match" lines.
            for (const autoplay::EarningReport& r : bot.TakeEarningReports())
                out << "earn=" << r.run << " goals=" << r.goals << " coins=" << r.coins
                    << " coin_balance=" << r.coinBalance << '\n';
            for (const autoplay::MatchReport& r : bot.TakeMatchReports()) {
                out << "match=" << r.match << " score=" << r.score << " opp_score=" << r.oppScore
                    << " result=" << ResultName(r.result) << " goals=" << r.goals << " stake=" << r.stake
                    << " coins=" << r.coins << " coin_balance=" << r.coinBalance
                    << " opponent=" << (r.remote ? "remote" : "computer") << " opp_name=" << r.oppName
                    << " start=" << (r.rematch ? "rematch" : "search") << '\n';
                // The enum value is the array index, so MatchResult has to stay within 0 to 2; a
                // further result needs a larger array and its own summary field.
                ++outcomes[static_cast<int>(r.result)];
                goals += r.goals;
            }
        },
        out, err);
    if (status != 0)
        return status;
    out << "summary matches=" << bot.MatchesFinished()
        << " wins=" << outcomes[static_cast<int>(autoplay::MatchResult::Win)]
        << " draws=" << outcomes[static_cast<int>(autoplay::MatchResult::Draw)]
        << " losses=" << outcomes[static_cast<int>(autoplay::MatchResult::Lose)] << " goals=" << goals
        << " throws=" << bot.Throws() << " earning_runs=" << bot.EarningRuns()
        << " coin_balance=" << hDataManager::getInstance()->iCoin
        << " game_seconds=" << GameSeconds(session.engine()) << '\n';
    return 0;
}

// Versus through a server: the opponent plays in real time, so the frames are paced to it (times --pace).
int PlayVersusOnline(const DesktopOptions& options, dk::Engine& engine, std::ostream& out, std::ostream& err) {
    dk::DesktopHostOptions hostOptions;
    hostOptions.language = options.language;
    std::string error;
    // A host error is printed but does not end the command: the session below is still created and
    // played.
    InstallPlayerHost(engine, options, hostOptions, error);
    if (!error.empty())
        err << "online: " << error << '\n';
    using Clock = std::chrono::steady_clock;
    // Wall time for one game frame. At 1/60 second per frame and a pace of 2 this is about 8.3 ms,
    // so the game runs at double speed. The pace is a divisor and must be above zero.
    const auto wallPerFrame = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(options.FrameSeconds() / options.pace));
    Clock::time_point next = Clock::now();
    // The frame function holds references to `engine` and `next`. Both outlive the session, since
    // `next` is declared before it and the caller owns the engine.
    auto frame = [&engine, &next, wallPerFrame](float seconds) {
        engine.Frame(seconds);
        // The schedule may lag the clock by at most four frames. With 16 ms frames, a deadline of
        // 100 ms and a frame that ends at 300 ms, the next deadline is max(116, 236) = 236 ms: the
        // sleep returns at once and only a short burst catches up.
        next = std::max(next + wallPerFrame, Clock::now() - 4 * wallPerFrame); // a slow frame is not made up for long
        std::this_thread::sleep_until(next);
        return true;
    };
    autoplay::VersusSession session(engine, frame, options.autoplayStage, options.seed, options.FrameSeconds());
    return PlayVersus(options, session, out, err);
}

} // namespace

// The scratch folder object is declared before any engine or session, so it is destroyed after
// them and the game's folders stay valid for as long as an engine uses them.
int RunAutoplay(const DesktopOptions& options, std::ostream& out, std::ostream& err) {
    GameOptions game = options.ToGameOptions();
    autoplay::ScratchFolder scratch;
    // Each folder is replaced on its own: with only the data folder given, saves go there and the
    // cache goes to the scratch folder. With both given, a failed scratch folder does not matter.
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
    std::string error;
    // Runs once the folders are settled and before any engine exists, because the engines below
    // are created from `game` or a copy of it.
    if (!PrepareRecording(options, "autoplay bot", game, error)) {
        err << "error: " << error << '\n';
        return 1;
    }
    if (options.autoplay == "versus") {
        // Whether a versus server is configured is read from the settings of an engine that records
        // nothing: only the engine that plays writes the recording.
        GameOptions probe = game;
        probe.onCreated = nullptr;
        // The probe engine is a temporary that lives until the condition is evaluated, so it is
        // gone before the engine that plays is created on the same folders.
        if (!ResolveVersusServer(options, *CreateGameEngine(probe)).servers.empty()) {
            std::unique_ptr<dk::Engine> engine = CreateGameEngine(game);
            // StatusAfterSaves needs the engine alive and takes the play status in, and the
            // recording is finished only after that. The other two paths keep the same order.
            const int status = StatusAfterSaves(PlayVersusOnline(options, *engine, out, err), *engine, err);
            FinishRecording(*engine);
            return status;
        }
        autoplay::VersusSession session(game, options.autoplayStage, options.seed, options.FrameSeconds());
        const int status = StatusAfterSaves(PlayVersus(options, session, out, err), session.engine(), err);
        FinishRecording(session.engine());
        return status;
    }
    autoplay::ChallengeSession session(game, options.autoplayStage, options.seed, options.FrameSeconds());
    const int status = StatusAfterSaves(PlayChallenge(options, session, out, err), session.engine(), err);
    FinishRecording(session.engine());
    return status;
}

// The caller owns the engine, so this overload sets up no scratch folder, probe or recording, and
// always plays versus without the online pacing of PlayVersusOnline.
int RunAutoplay(const DesktopOptions& options, dk::Engine& engine, const std::function<bool(float)>& frame,
                std::ostream& out, std::ostream& err) {
    if (options.autoplay == "versus") {
        autoplay::VersusSession session(engine, frame, options.autoplayStage, options.seed,
                                        options.FrameSeconds());
        return StatusAfterSaves(PlayVersus(options, session, out, err), engine, err);
    }
    autoplay::ChallengeSession session(engine, frame, options.autoplayStage, options.seed,
                                       options.FrameSeconds());
    return StatusAfterSaves(PlayChallenge(options, session, out, err), engine, err);
}

} // namespace app
