#pragma once

// Versus play for tests: the real game engine over a temporary data folder with a set clock, a fake
// store and kit, fixed 1/60 s frames, clicks by object name, flicks through the engine's input,
// console scripts, and a test host that plays the remote opponent's side.

#include "app/core/Console.h"
#include "app/core/GameSetup.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/host/RecordingHost.h"
#include "platform/kit/FakeKit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/FakeStore.h"
#include "platform/store/InappManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "play/BallScript.h"
#include "play/GoalInCheck.h"
#include "scenes/Scene_MainMenu.h"
#include "scenes/Scene_Multi.h"
#include "state/SaveFile.h"
#include "state/hDataManager.h"
#include "tests/support/GameHarness.h"
#include "tests/versus/OpponentHost.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace versustest {

using testsupport::kFrame;
inline const dk::DateTime kNoon{2024, 5, 15, 12, 0, 0};

// A player who can pay any stake, has played enough to meet the stage tables, and has no upgrades.
inline void SeasonedPlayer(hDataManager& data) {
    data.iCoin = 100000000;
    data.iMultiTotalCount = 10;
    data.iMultiPlayWinCount = 4;
    data.iBallNumUP = 3; // every ball in the rack
    data.iRimSizeUP = 0;
    data.iBonusCoinUP = 0;
    data.bIsSound = true;
    data.sMyName = "Tester";
    data.sNation = "kr";
}

// A versus match as the waiting room leaves it, ready for the versus scene.
inline std::function<void(hDataManager&)> MatchOf(int stageKind, bool computer) {
    return [stageKind, computer](hDataManager& data) {
        data.iStageKind = stageKind;
        data.fLeftTime = 45.0f;
        data.fRimSpeed = 0.5f;
        data.bIsAI = computer;
        data.sOppName = "Rival";
        data.sOppNation = "jp";
        data.iOppMultiWinRate = 42;
        data.iEnemyScore = 0;
    };
}

class Game : public testsupport::GameHarness {
public:
    struct Options {
        uint32_t seed = 1;
        std::function<void(hDataManager&)> setUp = SeasonedPlayer;
    };

    Game() : Game(Options{}) {}
    explicit Game(Options options) {
        StartEngine(options.seed);
        consoleFrame = [this] { Frame(); };
        engine->clock().Set(kNoon);
        dk::InstallStore(*engine, std::make_shared<dk::FakeStore>());
        dk::InstallServiceKit(*engine, std::make_shared<dk::FakeKit>());
        opponent = std::make_unique<OpponentHost>(*engine);
        Data();
        Frames(1); // the game state's first frame, as at the app's start
        hDataManager& data = Data();
        data.iRecentYear = kNoon.year; // the daily popup stays away
        data.iRecentMonth = kNoon.month;
        data.iRecentDay = kNoon.day;
        data.bIsFirstStart = true; // a later visit of the menu: it checks for a versus restart
        data.iReviewCount = 200;   // no review prompt
        if (options.setUp)
            options.setUp(data);
    }

    void LoadMenu() { Load(scenes::kSceneMainMenuIndex); }
    void LoadMulti() { Load(scenes::kSceneMultiIndex); }
    void Load(int scene) {
        engine->MakeCurrent();
        engine->LoadScene(scene);
        Frames(2);
        Host().TakeNewMessages();
    }

    void Frame() { Frames(1); }

    template <class T> T* Find() const { return engine->FindObjectOfType<T>(); }
    int Scene() const { return engine->ActiveScene(); }
    float TimeScale() const { return engine->time().timeScale; }
    int PlayerScore() const {
        const GoalInCheck* goal = engine->FindObjectOfType<GoalInCheck>();
        return goal ? goal->Score : -1;
    }

    // --- throws ---------------------------------------------------------------------------------------
    glm::vec2 ScreenOf(const glm::vec3& world) const {
        const glm::vec3 p = dk::Camera::Main(*engine)->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    // A rack ball at rest, ready to be picked up; 0 when none is.
    int RestingBall() const {
        for (int number = 1; number <= 7; ++number) {
            dk::GameObject* ball = engine->Find("Ball_" + std::to_string(number));
            if (!ball)
                continue;
            const auto* script = ball->GetComponent<BallScript>();
            const auto* body = ball->GetComponent<dk::Rigidbody>();
            const glm::vec3 at = ball->transform().Position();
            if (script && body && !script->IsThrowing() && !script->IsHeld() && at.z < -9.4f &&
                at.z > -12.0f && glm::length(body->velocity) < 0.5f)
                return number;
        }
        return 0;
    }
    // The console line of a quick flick from a ball straight up the screen under the player's rim.
    std::string FlickLine(int ball, float endY = 440.0f, int frames = 3) const {
        const glm::vec2 from = ScreenOf(engine->Find("Ball_" + std::to_string(ball))->transform().Position());
        const glm::vec2 rim = ScreenOf(engine->Find("Rim")->transform().Position());
        std::ostringstream line;
        line << "flick " << from.x << ' ' << from.y << ' ' << rim.x << ' ' << endY << ' ' << frames << '\n';
        return line.str();
    }

    // --- read-outs --------------------------------------------------------------------------------------
    // How often the message text was sent to the host since the last TakeNewMessages.
    int Sent(const std::string& text) {
        for (std::string& message : Host().TakeNewMessages())
            taken.push_back(std::move(message));
        return static_cast<int>(std::count(taken.begin(), taken.end(), text));
    }
    void ForgetSent() {
        Host().TakeNewMessages();
        taken.clear();
    }
    std::string DataFile(const std::string& leaf) const { return engine->paths().persistentDataPath + leaf; }

    std::unique_ptr<OpponentHost> opponent;
    std::vector<std::string> taken; // message texts read so far

protected:
    // The test host acts first, as a platform side would between two frames.
    void Step(float dt) override {
        engine->MakeCurrent();
        opponent->Tick();
        engine->Frame(dt);
    }
};

// The lines of a text that start with prefix.
inline std::vector<std::string> LinesWith(const std::string& text, const std::string& prefix) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0)
            lines.push_back(line);
    return lines;
}

} // namespace versustest
