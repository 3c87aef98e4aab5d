/*
 * Builds a game engine that is ready to run but has no scene loaded, so the caller picks the first
 * one. CreateGameEngine copies the options into the engine's configuration, installs the host and
 * physics, registers operations and scenes on that engine, and runs the caller's hook last.
 * InstallDesktopPlayerName is a separate step for a finished engine, because it works on that
 * engine's settings.
 */
#include "app/core/GameSetup.h"

#include "menu/StageSelectManager.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/PlayerNameSetting.h"
#include "platform/host/RecordingHost.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/UiOperations.h"
#include "play/ChallengeOperations.h"
#include "play/ShootingOperations.h"
#include "scenes/Scene_Gdpr.h"
#include "scenes/Scene_InGame.h"
#include "scenes/Scene_Intro.h"
#include "scenes/Scene_MainMenu.h"
#include "scenes/Scene_Multi.h"
#include "services/AdSoundOperations.h"
#include "services/StartupOperations.h"
#include "state/game_state.h"
#include "versus/PlayerNameField.h"
#include "versus/VersusOperations.h"
#include "versus/hNetworkMessage.h"

namespace app {

void RegisterGameOperations(dk::OperationRegistry& registry) {
    // One line per subsystem; each adds the public operations of its behaviour types.
    RegisterStateOperations(registry);
    RegisterVersusHostOperations(registry);
    dk::RegisterUiOperations(registry);
    RegisterShootingOperations(registry);
    RegisterChallengeOperations(registry);
    RegisterAdSoundOperations(registry);
    RegisterStartupOperations(registry);
    RegisterMenuOperations(registry);
    RegisterVersusOperations(registry);
    (void)registry;
}

// Registers builders without loading a scene; a caller such as RunHeadlessDemo starts one later
// with LoadScene.
void RegisterGameScenes(dk::Engine& engine) {
    // One line per scene builder and template set.
    scenes::RegisterSceneIntro(engine);
    scenes::RegisterSceneInGame(engine);
    scenes::RegisterSceneGdpr(engine);
    scenes::RegisterSceneMainMenu(engine);
    scenes::RegisterSceneMulti(engine);
    (void)engine;
}

std::string InstallDesktopPlayerName(dk::Engine& engine) {
    // The length limit comes from the game's own name field, so the setting and the field cannot
    // drift apart.
    auto setting = std::make_shared<dk::PlayerNameSetting>(engine.settings(), dk::DesktopHost::LoginName(),
                                                           PlayerNameField::kMaxChars);
    dk::InstallPlayerNameSetting(engine, setting);
    return setting->Name();
}

std::unique_ptr<dk::Engine> CreateGameEngine(const GameOptions& options) {
    dk::EngineConfig config;
    config.dataDir = options.dataDir;
    config.cacheDir = options.cacheDir;
    config.assetsDir = options.assetsDir;
    config.seed = options.seed;
    config.screenWidth = options.screenWidth;
    config.screenHeight = options.screenHeight;
    auto engine = std::make_unique<dk::Engine>(config);
    // Set before the services and registrations, so problems they log can reach the stream. The
    // stream is borrowed: it must stay alive while the engine may log.
    engine->log().problems = options.problems;
    // Platform services for headless runs (physics factory, audio backend, host) are installed here.
    // Answers fixed texts and records messages; reports the start-up language and country when given.
    dk::InstallHeadlessHost(*engine, {options.language, options.country});
    engine->SetPhysicsFactory(dk::PhysicsWorld::Factory());
    RegisterGameOperations(engine->operations());
    RegisterGameScenes(*engine);
    // An empty std::function would throw when called, hence the test. The hook comes after the
    // registrations, so it sees the complete engine, and before the return, so no caller has run a
    // frame yet.
    if (options.onCreated)
        options.onCreated(*engine);
    return engine;
}

} // namespace app
