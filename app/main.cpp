// dunkavor: the desktop game, or with --headless the same game without a window, driven by a console
// script or played from the first scene for a few seconds.

#include "app/autoplay/Autoplay.h"
#include "app/core/Headless.h"
#include "app/core/Options.h"
#include "app/core/Startup.h"

#if defined(DUNKAVOR_HAS_DESKTOP)
#include "app/autoplay/ScratchFolder.h"
#include "app/desktop/Desktop.h"
#include "app/desktop/DesktopGame.h"
#include "app/desktop/SaveNotice.h"

#include <chrono>
#include <exception>
#include <thread>
#endif

#include <iostream>
#include <string>
#include <vector>

#if defined(DUNKAVOR_WINDOW_EXECUTABLE)
#include <filesystem>
#include <unistd.h>
#endif

namespace {
constexpr float kDemoSeconds = 10.0f; // game time of a headless run without a script

#if defined(DUNKAVOR_HAS_DESKTOP)
// The autoplay bot in the window as a demo: fixed frames paced to real time, so it can be watched.
// Like the headless bot it plays in a scratch folder unless --data-dir names one.
int RunAutoplayInWindow(app::DesktopOptions options) {
    autoplay::ScratchFolder scratch;
    if (!options.dataDirGiven)
        options.dataDir = scratch.Path() + "/data";
    if (!options.cacheDirGiven)
        options.cacheDir = scratch.Path() + "/cache";
    try {
        app::DesktopGame game(options);
        const auto frameTime = std::chrono::duration<float>(options.FrameSeconds());
        auto frame = [&game, frameTime](float seconds) {
            const auto start = std::chrono::steady_clock::now();
            const bool open = game.Frame(seconds, false);
            std::this_thread::sleep_until(
                start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(frameTime));
            return open;
        };
        return app::RunAutoplay(options, game.engine(), frame, std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "error: " << e.what() << '\n';
        return 1;
    }
}
#endif

#if defined(DUNKAVOR_WINDOW_EXECUTABLE)
// Runs the window build next to this executable in this process's place, with the same arguments.
// Returns only when it cannot be started.
void HandOverToTheWindow(char** argv) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return;
    const std::string window = (self.parent_path() / DUNKAVOR_WINDOW_EXECUTABLE).string();
    char* const own = argv[0];
    argv[0] = const_cast<char*>(window.c_str());
    execv(window.c_str(), argv);
    argv[0] = own;
    std::cerr << "warning: cannot start " << window << "\n";
}
#endif
} // namespace

int main(int argc, char** argv) {
    app::DesktopOptions options;
    std::string error;
    if (!app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::cerr << "error: " << error << "\n\n" << app::Usage();
        return 2;
    }
    if (options.help) {
        std::cout << app::Usage();
        return 0;
    }
    app::StartupChecks startup; // holds the data folder's lock until the game ends
    if (const int status = startup.Run(options, std::cerr); status != 0) {
#if defined(DUNKAVOR_HAS_DESKTOP)
        if (!options.headless && options.scriptPath.empty() && options.autoplay.empty())
            app::ShowErrorBox(startup.Error());
#endif
        return status;
    }
    if (!options.headless) {
#if defined(DUNKAVOR_HAS_DESKTOP)
        if (!options.autoplay.empty())
            return RunAutoplayInWindow(options);
        return app::RunDesktop(options);
#else
#if defined(DUNKAVOR_WINDOW_EXECUTABLE)
        HandOverToTheWindow(argv);
#endif
        std::cout << "window=not built (this build has no desktop front end); running headless\n";
#endif
    }
    if (!options.autoplay.empty())
        return app::RunAutoplay(options, std::cout, std::cerr);
    if (!options.scriptPath.empty())
        return app::RunHeadlessScript(options, std::cout, std::cerr);
    return app::RunHeadlessDemo(options, kDemoSeconds, std::cout, std::cerr);
}
