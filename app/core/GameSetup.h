#pragma once

#include "platform/engine/Engine.h"

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

namespace app {

struct GameOptions {
    std::string dataDir;
    std::string cacheDir;
    std::string assetsDir = DUNKAVOR_ASSETS_DIR;
    std::ostream* problems = nullptr; // where the log's warnings and errors go, one line each
    uint32_t seed = 1;
    int screenWidth = 720;
    int screenHeight = 1280;
    // What the headless host reports at start-up (--language, --country): -1 and "" report nothing.
    int language = -1;
    std::string country;
    // Runs on the new engine once its services are in place, before any scene or frame (a run
    // recorder attaches here).
    std::function<void(dk::Engine&)> onCreated;
};

// Operations of every game behaviour type, registered by name.
void RegisterGameOperations(dk::OperationRegistry& registry);
// Scene builders by build index and the templates.
void RegisterGameScenes(dk::Engine& engine);

// The player's name setting of a desktop run (the login name suggests it until the player chooses
// one), installed on the engine; its Name() is what the desktop host reports.
std::string InstallDesktopPlayerName(dk::Engine& engine);

// An engine with the game's scenes, operations and the headless platform services (Bullet physics,
// null audio, null host); front ends replace services afterwards.
std::unique_ptr<dk::Engine> CreateGameEngine(const GameOptions& options);

} // namespace app
