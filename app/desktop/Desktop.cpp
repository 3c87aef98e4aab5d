/*
 * Opens the desktop game and runs it live or from a console script. RunDesktop builds the
 * DesktopGame and hands it to Play, which feeds it measured frame times and the player's input, or
 * to RunScriptFile, which picks the stream that RunDesktopScript reads. A standard exception while
 * starting or running becomes an error line and status 1.
 */
#include "app/desktop/Desktop.h"

#include "app/core/Console.h"
#include "app/core/RunRecorder.h"
#include "app/desktop/DesktopGame.h"
#include "platform/engine/Engine.h"

#include <chrono>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <thread>

namespace app {

namespace {

constexpr std::chrono::microseconds kMinFrame{6944}; // 144 frames per second

int RunScriptFile(DesktopGame& game, const DesktopOptions& options) {
    std::ifstream file;
    std::istream* script = &std::cin;
    // A path of "-" leaves the script on standard input.
    if (options.scriptPath != "-") {
        file.open(options.scriptPath);
        if (!file) {
            std::cerr << "error: cannot open script " << options.scriptPath << '\n';
            return 2;
        }
        script = &file;
    }
    return RunDesktopScript(game, *script, options.FrameSeconds(), std::cout, std::cerr);
}

int Play(DesktopGame& game) {
    dk::Engine& engine = game.engine();
    const std::vector<int> scenes = engine.SceneIndices();
    if (!scenes.empty()) {
        // Scene 0 is preferred; without it the first listed index is used, so a list of 3 and 5
        // starts at 3.
        const int first = engine.HasScene(0) ? 0 : scenes.front();
        engine.LoadScene(first);
        RecordAction(engine, "load " + std::to_string(first));
    }
    auto last = std::chrono::steady_clock::now();
    while (!engine.app().QuitRequested()) {
        const auto now = std::chrono::steady_clock::now();
        // Measured from the start of one frame to the start of the next, so the sleep below is
        // part of the game's time.
        const float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        if (!game.Frame(dt, true))
            break;
        // Where the driver ignores vsync, do not spin faster than a fast display would show.
        const auto spent = std::chrono::steady_clock::now() - now;
        // A frame that took 2000 microseconds sleeps for 4944 more; one that took 16000 does not
        // sleep.
        if (spent < kMinFrame)
            std::this_thread::sleep_for(kMinFrame - spent);
    }
    // Both ways out of the loop come here, while the window still exists to be asked for its
    // placement.
    game.RememberWindowPlacement();
    return 0;
}

} // namespace

int RunDesktopScript(DesktopGame& game, std::istream& script, float frameSeconds, std::ostream& out,
                     std::ostream& err) {
    ConsoleRun run{game.engine(), out, frameSeconds};
    // Scripted frames have the fixed frame time, so a run is the same with or without a window;
    // the player's mouse is not read.
    run.frame = [&game, &run](float seconds) {
        // A closed window ends the script through the run's quit flag, since this hook returns
        // nothing.
        if (!game.Frame(seconds, false))
            run.quit = true;
    };
    run.resize = [](int, int, std::string& error) {
        error = "the window sets the screen size: resize the window instead";
        return false;
    };
    run.screenshot = [&game](const std::string& path, std::string& error) { return game.Screenshot(path, error); };
    return RunScript(run, script, err, MakeCommandTable());
}

int RunDesktop(const DesktopOptions& options) {
    std::unique_ptr<DesktopGame> game;
    try {
        game = std::make_unique<DesktopGame>(options);
    } catch (const std::exception& e) {
        std::cerr << "error: " << e.what() << '\n';
        return 1;
    }
    try {
        return options.scriptPath.empty() ? Play(*game) : RunScriptFile(*game, options);
    } catch (const std::exception& e) {
        std::cerr << "error: " << e.what() << '\n';
        return 1;
    }
}

} // namespace app
