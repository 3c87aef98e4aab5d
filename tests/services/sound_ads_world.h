#pragma once

// A game for the music, opening and advertising tests: the real game engine over a temporary data
// folder, fixed frames of 1/60 s, and a restart that keeps the folder (and so the save file).

#include "app/core/GameSetup.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/engine/Engine.h"
#include "state/hDataManager.h"
#include "tests/engine/EngineTestSupport.h"

#include <functional>
#include <memory>
#include <string>

namespace soundads {

inline constexpr float kFrame = 1.0f / 60.0f; // seconds

// The first level of a run as the menu starts it: 40 s on the clock, target 30, clock not started.
inline void FirstLevel(hDataManager& data, int stageKind) {
    data.iStageKind = stageKind;
    data.iStageLevel = 1;
    data.fLeftTime = 40.0f;
    data.iPurposeScore = 30;
    data.fRimSpeed = 0.4f;
    data.iSaveScore = 0;
    data.iBallNumUP = 3;
    data.bTimeCountStart = false;
}

class World {
public:
    // setUp runs on every new engine before its first frame (test scenes, SDK fakes).
    explicit World(std::function<void(dk::Engine&)> setUp = nullptr) : onStart(std::move(setUp)) { Start(); }

    // Ends the app and starts it again on the same data folder. The engine is made current, so the
    // game's singletons are the new ones.
    void Restart() {
        engine.reset();
        Start();
    }

    hDataManager& Data() {
        engine->MakeCurrent();
        return *hDataManager::getInstance();
    }
    void Frames(int count, float dt = kFrame) {
        engine->MakeCurrent();
        for (int i = 0; i < count; ++i)
            engine->Frame(dt);
    }
    void Seconds(float seconds, float dt = kFrame) { Frames(static_cast<int>(seconds / dt + 0.5f), dt); }
    // Loads a scene and runs the frame that loads it.
    void Load(int buildIndex) {
        engine->LoadScene(buildIndex);
        Frames(1);
    }

    dk::NullAudioBackend& Audio() const { return *dk::NullAudioOf(*engine); }
    // The mute flag of the latest voice of clipPath; false when the clip never played or has finished.
    bool IsMuted(const std::string& clipPath) const {
        const auto& plays = Audio().Plays();
        for (auto it = plays.rbegin(); it != plays.rend(); ++it)
            if (it->clipPath == clipPath) {
                float volume = 0.0f;
                bool mute = false;
                return Audio().VoiceState(it->voice, volume, mute) && mute;
            }
        return false;
    }
    int LogLinesWith(const std::string& fragment) const {
        int count = 0;
        for (const std::string& line : engine->log().Lines())
            count += line.find(fragment) != std::string::npos ? 1 : 0;
        return count;
    }

    enginetest::TempFolder folder;
    std::unique_ptr<dk::Engine> engine;
    std::function<void(dk::Engine&)> onStart;

private:
    void Start() {
        app::GameOptions options;
        options.dataDir = folder.Path() + "/data";
        options.cacheDir = folder.Path() + "/cache";
        engine = app::CreateGameEngine(options);
        engine->MakeCurrent();
        if (onStart)
            onStart(*engine);
        // The game state exists from the start of the app and has had its first frame, which resets
        // the values of a run, before a test sets them.
        Data();
        Frames(1);
    }
};

} // namespace soundads
