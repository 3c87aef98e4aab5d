#pragma once

#include "platform/engine/Engine.h"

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
};

// Operations of every game behaviour type, registered by name.
void RegisterGameOperations(dk::OperationRegistry& registry);
// Scene builders by build index and the templates.
void RegisterGameScenes(dk::Engine& engine);

// An engine with the game's scenes, operations and the headless platform services (Bullet physics,
// null audio, null host); front ends replace services afterwards.
std::unique_ptr<dk::Engine> CreateGameEngine(const GameOptions& options);

} // namespace app
