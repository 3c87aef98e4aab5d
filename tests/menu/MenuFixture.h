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
#include "tests/support/GameHarness.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace menutest {

using testsupport::kFrame;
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

class Menu : public testsupport::GameHarness {
public:
    explicit Menu(MenuOptions options = {}) {
        dataDir = options.dataDir.empty() ? folder.Path() + "/data" : options.dataDir;
        StartEngine(options.seed, dataDir);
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

    StageSelectManager& Controller() const { return *engine->FindObjectOfType<StageSelectManager>(); }
    void PressBack() {
        engine->input().PressBack();
        Frames(1);
    }

    bool Reacts(const std::string& name) const {
        dk::GameObject* object = Object(name);
        dk::Button* button = object ? object->GetComponentInParent<dk::Button>() : nullptr;
        return button && button->IsActiveAndEnabled() && button->IsInteractable();
    }

    std::string SaveFile() const {
        std::string bytes;
        ReadWholeFile(SavePath(dataDir), bytes);
        return bytes;
    }

    std::string dataDir;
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
