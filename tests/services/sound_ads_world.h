#pragma once

// A game for the music, opening and advertising tests: the real game engine over a temporary data
// folder, fixed frames of 1/60 s, and a restart that keeps the folder (and so the save file).

#include "app/core/GameSetup.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/engine/Engine.h"
#include "state/hDataManager.h"
#include "tests/support/GameHarness.h"

#include <functional>
#include <memory>
#include <string>

namespace soundads {

using testsupport::kFrame;

// The first level of a run as the menu starts it: 40 s on the clock, target 30, clock not started.
inline void FirstLevel(hDataManager& data, int stageKind) {
    testsupport::LevelStart(data, stageKind);
    data.iStageLevel = 1;
    data.bTimeCountStart = false;
}

class World : public testsupport::GameHarness {
public:
    // setUp runs on every new engine before its first frame (test scenes, SDK fakes).
    explicit World(std::function<void(dk::Engine&)> setUp = nullptr) : onStart(std::move(setUp)) { Start(); }

    // Ends the app and starts it again on the same data folder. The engine is made current, so the
    // game's singletons are the new ones.
    void Restart() {
        engine.reset();
        Start();
    }

    // Loads a scene and runs the frame that loads it.
    void Load(int buildIndex) {
        engine->LoadScene(buildIndex);
        Frames(1);
    }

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
    std::function<void(dk::Engine&)> onStart;

private:
    void Start() {
        StartEngine();
        if (onStart)
            onStart(*engine);
        // The game state exists from the start of the app and has had its first frame, which resets
        // the values of a run, before a test sets them.
        Data();
        Frames(1);
    }
};

} // namespace soundads
