// dunkavor: the desktop game, or with --headless the same game without a window, driven by a console
// script or played from the first scene for a few seconds.

#include "app/autoplay/Autoplay.h"
#include "app/core/Headless.h"
#include "app/core/Options.h"

#if defined(DUNKAVOR_HAS_DESKTOP)
#include "app/desktop/Desktop.h"
#endif

#include <iostream>
#include <string>
#include <vector>

namespace {
constexpr float kDemoSeconds = 10.0f; // game time of a headless run without a script
}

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
    if (!options.headless) {
#if defined(DUNKAVOR_HAS_DESKTOP)
        return app::RunDesktop(options);
#else
        std::cout << "window=not built (this build has no desktop front end); running headless\n";
#endif
    }
    if (!options.autoplay.empty())
        return app::RunAutoplay(options, std::cout, std::cerr);
    if (!options.scriptPath.empty())
        return app::RunHeadlessScript(options, std::cout, std::cerr);
    return app::RunHeadlessDemo(options, kDemoSeconds, std::cout, std::cerr);
}
