#pragma once

// The real game engine over a temporary data folder, as the game's test fixtures start it: fixed
// frames, read-outs of the scene by object name, console scripts, the save file and the log.

#include "app/core/Console.h"
#include "app/core/GameSetup.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/engine/Engine.h"
#include "platform/host/RecordingHost.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/SaveFile.h"
#include "state/hDataManager.h"
#include "tests/engine/EngineTestSupport.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

namespace testsupport {

inline constexpr float kFrame = 1.0f / 60.0f; // seconds

// What a level starts from as the menu starts a run: stage `stageKind`, 40 s on the clock, target 30,
// rim speed 0.4, no score carried over, every ball in the rack.
inline void LevelStart(hDataManager& data, int stageKind = 1) {
    data.iStageKind = stageKind;
    data.fLeftTime = 40.0f;
    data.iPurposeScore = 30;
    data.fRimSpeed = 0.4f;
    data.iSaveScore = 0;
    data.iBallNumUP = 3;
}

// A new game engine, made current, with its data in `dataDir` ("" for a folder "data" in `folder`)
// and its cache in `folder`.
inline std::unique_ptr<dk::Engine> StartGameEngine(const enginetest::TempFolder& folder, uint32_t seed = 1,
                                                   const std::string& dataDir = "") {
    app::GameOptions options;
    options.dataDir = dataDir.empty() ? folder.Path() + "/data" : dataDir;
    options.cacheDir = folder.Path() + "/cache";
    options.seed = seed;
    std::unique_ptr<dk::Engine> engine = app::CreateGameEngine(options);
    engine->MakeCurrent();
    return engine;
}

class GameHarness {
public:
    virtual ~GameHarness() = default;

    hDataManager& Data() {
        engine->MakeCurrent();
        return *hDataManager::getInstance();
    }

    void Frames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i)
            Step(dt);
    }
    void Seconds(float seconds, float dt = kFrame) { Frames(static_cast<int>(seconds / dt + 0.5f), dt); }
    // Frames until `done` holds, at most `limit` of them; returns whether it came.
    bool FramesUntil(const std::function<bool()>& done, int limit = 60 * 60) {
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            Frames(1);
        }
        return done();
    }

    // Clicks the active object's button as a finger would; false when it does not react.
    bool Click(const std::string& name) {
        engine->MakeCurrent();
        dk::GameObject* object = engine->Find(name);
        dk::Button* button = object ? object->GetComponent<dk::Button>() : nullptr;
        return button && button->Click();
    }
    dk::GameObject* Object(const std::string& name) const { return engine->FindIncludingInactive(name); }
    bool Shown(const std::string& name) const {
        const dk::GameObject* object = Object(name);
        return object && object->ActiveInHierarchy();
    }
    std::string TextOf(const std::string& name) const {
        const dk::GameObject* object = Object(name);
        const dk::Text* text = object ? object->GetComponent<dk::Text>() : nullptr;
        return text ? text->text : "<no text>";
    }
    std::string PictureOf(const std::string& name) const {
        const dk::GameObject* object = Object(name);
        const dk::Image* image = object ? object->GetComponent<dk::Image>() : nullptr;
        return image ? image->SpritePath() : "<no image>";
    }

    // Runs console commands through the script runner; fails the test on an error line.
    std::string Console(const std::string& script) {
        engine->MakeCurrent();
        std::ostringstream out, err;
        std::istringstream in(script);
        app::ConsoleRun run{*engine, out, kFrame};
        if (consoleFrame)
            run.frame = [this](float) { consoleFrame(); }; // the fixture's own frames, at its frame time
        const app::CommandTable table = app::MakeCommandTable();
        const int rc = app::RunScript(run, in, err, table);
        EXPECT_EQ(rc, 0) << err.str();
        return out.str();
    }

    dk::RecordingHost& Host() const { return *dk::RecordingHostOf(*engine); }
    dk::NullAudioBackend& Audio() const { return *dk::NullAudioOf(*engine); }
    // The game state as the save file holds it now, read into a record of its own.
    std::unique_ptr<hDataManager> Saved() const {
        std::ifstream in(engine->paths().persistentDataPath + SaveFile::kFileName, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto record = std::make_unique<hDataManager>();
        EXPECT_TRUE(SaveFile::Read(bytes, *record).Complete()) << "no complete save file";
        return record;
    }
    int LogLinesWith(const std::string& fragment) const {
        int count = 0;
        for (const std::string& line : engine->log().Lines())
            count += line.find(fragment) != std::string::npos ? 1 : 0;
        return count;
    }

    enginetest::TempFolder folder;
    std::unique_ptr<dk::Engine> engine;

protected:
    void StartEngine(uint32_t seed = 1, const std::string& dataDir = "") {
        engine = StartGameEngine(folder, seed, dataDir);
    }

    // One frame of dt seconds; a fixture with a test host of its own lets it act first.
    virtual void Step(float dt) {
        engine->MakeCurrent();
        engine->Frame(dt);
    }

    // How a console script runs its frames (empty: straight on the engine).
    std::function<void()> consoleFrame;
};

} // namespace testsupport
