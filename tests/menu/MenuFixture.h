#pragma once

// The main menu for tests: a game engine over a temporary data folder with a set clock, a fake store
// and a fake kit, the menu scene loaded, fixed frames, clicks by object name and console scripts.

#include "app/core/Console.h"
#include "app/core/GameSetup.h"
#include "menu/StageSelectManager.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/engine/Engine.h"
#include "platform/host/RecordingHost.h"
#include "platform/kit/FakeKit.h"
#include "platform/store/FakeStore.h"
#include "platform/store/InappManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/Scene_MainMenu.h"
#include "state/DurableFile.h"
#include "state/hDataManager.h"
#include "tests/engine/EngineTestSupport.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace menutest {

inline constexpr float kFrame = 1.0f / 60.0f; // seconds
inline const dk::DateTime kNoon{2024, 5, 15, 12, 0, 0};

inline std::string SavePath(const std::string& dataDir) {
    return dataDir + "/BasketBallDataSave.xml";
}

struct MenuOptions {
    dk::DateTime now = kNoon;
    uint32_t seed = 1;
    std::string dataDir; // "" makes a fresh folder
    // Runs on the loaded game state before the menu is built (after its first frame).
    std::function<void(hDataManager&)> setUp;
    bool claimedToday = true; // the daily popup stays away unless a test wants it
};

class Menu {
public:
    explicit Menu(MenuOptions options = {}) {
        app::GameOptions game;
        dataDir = options.dataDir.empty() ? folder.Path() + "/data" : options.dataDir;
        game.dataDir = dataDir;
        game.cacheDir = folder.Path() + "/cache";
        game.seed = options.seed;
        engine = app::CreateGameEngine(game);
        engine->MakeCurrent();
        engine->clock().Set(options.now);
        store = std::make_shared<dk::FakeStore>();
        dk::InstallStore(*engine, store);
        kit = std::make_shared<dk::FakeKit>();
        dk::InstallServiceKit(*engine, kit);
        Data();
        Frames(1); // the game state's first frame, as at the app's start
        if (options.claimedToday) {
            Data().iRecentYear = options.now.year;
            Data().iRecentMonth = options.now.month;
            Data().iRecentDay = options.now.day;
        }
        if (options.setUp)
            options.setUp(Data());
        Load();
    }

    // A visit of the menu: the scene built afresh and everyone's first frame.
    void Load() {
        engine->MakeCurrent();
        engine->LoadScene(scenes::kSceneMainMenuIndex);
        Frames(2);
        Host().TakeNewMessages();
    }

    hDataManager& Data() {
        engine->MakeCurrent();
        return *hDataManager::getInstance();
    }
    StageSelectManager& Controller() const { return *engine->FindObjectOfType<StageSelectManager>(); }
    void Frames(int count) {
        engine->MakeCurrent();
        for (int i = 0; i < count; ++i)
            engine->Frame(kFrame);
    }
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }

    // Clicks the active object's button as a finger would; false when it does not react.
    bool Click(const std::string& name) {
        engine->MakeCurrent();
        dk::GameObject* object = engine->Find(name);
        dk::Button* button = object ? object->GetComponent<dk::Button>() : nullptr;
        return button && button->Click();
    }
    void PressBack() {
        engine->input().PressBack();
        Frames(1);
    }

    dk::GameObject* Object(const std::string& name) const { return engine->FindIncludingInactive(name); }
    bool Shown(const std::string& name) const {
        dk::GameObject* object = Object(name);
        return object && object->ActiveInHierarchy();
    }
    std::string TextOf(const std::string& name) const {
        dk::GameObject* object = Object(name);
        dk::Text* text = object ? object->GetComponent<dk::Text>() : nullptr;
        return text ? text->text : "<no text>";
    }
    std::string PictureOf(const std::string& name) const {
        dk::GameObject* object = Object(name);
        dk::Image* image = object ? object->GetComponent<dk::Image>() : nullptr;
        return image ? image->SpritePath() : "<no image>";
    }
    bool Reacts(const std::string& name) const {
        dk::GameObject* object = Object(name);
        dk::Button* button = object ? object->GetComponentInParent<dk::Button>() : nullptr;
        return button && button->IsActiveAndEnabled() && button->IsInteractable();
    }

    // Runs console commands on this engine; fails the test on an error line.
    std::string Console(const std::string& script) {
        engine->MakeCurrent();
        std::ostringstream out, err;
        std::istringstream in(script);
        app::ConsoleRun run{*engine, out, kFrame};
        const app::CommandTable table = app::MakeCommandTable();
        const int rc = app::RunScript(run, in, err, table);
        EXPECT_EQ(rc, 0) << err.str();
        return out.str();
    }

    dk::RecordingHost& Host() const { return *dk::RecordingHostOf(*engine); }
    dk::NullAudioBackend& Audio() const { return *dk::NullAudioOf(*engine); }
    std::string SaveFile() const {
        std::string bytes;
        ReadWholeFile(SavePath(dataDir), bytes);
        return bytes;
    }

    enginetest::TempFolder folder;
    std::string dataDir;
    std::unique_ptr<dk::Engine> engine;
    std::shared_ptr<dk::FakeStore> store;
    std::shared_ptr<dk::FakeKit> kit;
};

// The lines of a text, for comparing console output.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace menutest
