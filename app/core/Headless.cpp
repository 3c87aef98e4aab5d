/*
 * Plays the game without a window, either from a console script or as a timed demo. Both paths
 * turn the options into GameOptions, let PrepareRecording work on them, create the engine, apply
 * the service options, run, finish the recording and let StatusAfterSaves decide the exit status.
 * PrepareRecording has to come before CreateGameEngine, which reads the options it may have
 * changed.
 */
#include "app/core/Headless.h"

#include "app/autoplay/ScratchFolder.h"
#include "app/core/Console.h"
#include "app/core/GameSetup.h"
#include "app/core/RunRecorder.h"
#include "app/core/Startup.h"

#include <fstream>
#include <iostream>
#include <sstream>

namespace app {

int RunHeadlessScript(const DesktopOptions& options, std::ostream& out, std::ostream& err) {
    std::ifstream file;
    // Points at standard input or at file; file is declared outside the branch so that the pointer
    // stays valid until the script has run.
    std::istream* script = &std::cin;
    if (options.scriptPath != "-") {
        file.open(options.scriptPath);
        if (!file) {
            err << "error: cannot open script " << options.scriptPath << '\n';
            return 2;
        }
        script = &file;
    }
    GameOptions game = options.ToGameOptions();
    // A replay without --data-dir must not touch the player's own save.
    autoplay::ScratchFolder scratch;
    if (options.replay) {
        // The recording holds what the host reported; a host of the replay's own would report twice.
        game.language = -1;
        game.country.clear();
        // A folder named by the user wins. With a data folder given but no cache folder, just the
        // cache goes to the scratch folder.
        if (!options.dataDirGiven)
            game.dataDir = scratch.Path() + "/data";
        if (!options.cacheDirGiven)
            game.cacheDir = scratch.Path() + "/cache";
    }
    std::string error;
    if (!PrepareRecording(options, "headless console", game, error)) {
        err << "error: " << error << '\n';
        return 2;
    }
    // Declared after scratch, so it is destroyed first and the scratch folder outlives the engine
    // using it.
    auto engine = CreateGameEngine(game);
    ApplyServiceOptions(options, *engine);
    InstallDesktopPlayerName(*engine); // the console's "call PlayerNameField SetPlayerName NAME" keeps it
    ConsoleRun run{*engine, out, options.FrameSeconds()};
    const CommandTable table = MakeCommandTable();
    int status = RunScript(run, *script, err, table);
    // The recording ends before the dump below, so that extra command is not part of the recorded
    // run.
    FinishRecording(*engine);
    if (status == 0 && options.replay) {
        std::istringstream dump("dump\n");
        status = RunScript(run, dump, err, table);
    }
    return StatusAfterSaves(status, *engine, err);
}

int RunHeadlessDemo(const DesktopOptions& options, float seconds, std::ostream& out, std::ostream& err) {
    GameOptions game = options.ToGameOptions();
    std::string error;
    if (!PrepareRecording(options, "headless demo", game, error)) {
        err << "error: " << error << '\n';
        return 2;
    }
    auto engine = CreateGameEngine(game);
    ApplyServiceOptions(options, *engine);
    const std::vector<int> scenes = engine->SceneIndices();
    if (scenes.empty()) {
        err << "error: the game has no scenes\n";
        return 1;
    }
    // Without a scene 0 the first listed index is used: 2 for a list of 2 and 5.
    const int first = engine->HasScene(0) ? 0 : scenes.front();
    engine->LoadScene(first);
    // This load does not come from a console command, so it is written into the recording by hand.
    RecordAction(*engine, "load " + std::to_string(first));
    long long loadsShown = engine->SceneLoadCount();
    // The cast drops a partial frame: 1 second at 0.3 seconds a frame gives 3 frames.
    const int frames = static_cast<int>(seconds / options.FrameSeconds());
    for (int i = 0; i < frames; ++i) {
        engine->Frame(options.FrameSeconds());
        // Comparing load counts instead of scene indices also catches a reload of the same scene.
        // Several loads within one frame print one line, with the scene active after it.
        if (engine->SceneLoadCount() != loadsShown) {
            loadsShown = engine->SceneLoadCount();
            out << "scene=" << engine->ActiveScene() << '\n';
        }
        if (engine->app().QuitRequested()) {
            out << "quit=requested\n";
            break;
        }
    }
    FinishRecording(*engine);
    out << "frames=" << engine->time().frameCount << '\n';
    return StatusAfterSaves(0, *engine, err);
}

} // namespace app
