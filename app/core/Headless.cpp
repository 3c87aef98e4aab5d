#include "app/core/Headless.h"

#include "app/core/Console.h"
#include "app/core/GameSetup.h"
#include "app/core/Startup.h"

#include <fstream>
#include <iostream>

namespace app {

int RunHeadlessScript(const DesktopOptions& options, std::ostream& out, std::ostream& err) {
    std::ifstream file;
    std::istream* script = &std::cin;
    if (options.scriptPath != "-") {
        file.open(options.scriptPath);
        if (!file) {
            err << "error: cannot open script " << options.scriptPath << '\n';
            return 2;
        }
        script = &file;
    }
    auto engine = CreateGameEngine(options.ToGameOptions());
    ApplyServiceOptions(options, *engine);
    ConsoleRun run{*engine, out, options.FrameSeconds()};
    const int status = RunScript(run, *script, err, MakeCommandTable());
    return StatusAfterSaves(status, *engine, err);
}

int RunHeadlessDemo(const DesktopOptions& options, float seconds, std::ostream& out, std::ostream& err) {
    auto engine = CreateGameEngine(options.ToGameOptions());
    ApplyServiceOptions(options, *engine);
    const std::vector<int> scenes = engine->SceneIndices();
    if (scenes.empty()) {
        err << "error: the game has no scenes\n";
        return 1;
    }
    const int first = engine->HasScene(0) ? 0 : scenes.front();
    engine->LoadScene(first);
    long long loadsShown = engine->SceneLoadCount();
    const int frames = static_cast<int>(seconds / options.FrameSeconds());
    for (int i = 0; i < frames; ++i) {
        engine->Frame(options.FrameSeconds());
        if (engine->SceneLoadCount() != loadsShown) {
            loadsShown = engine->SceneLoadCount();
            out << "scene=" << engine->ActiveScene() << '\n';
        }
        if (engine->app().QuitRequested()) {
            out << "quit=requested\n";
            break;
        }
    }
    out << "frames=" << engine->time().frameCount << '\n';
    return StatusAfterSaves(0, *engine, err);
}

} // namespace app
