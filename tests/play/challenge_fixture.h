#pragma once

// A single-player level for the match-flow tests: a game engine over a temporary data folder with a
// fake ad SDK, the scene of build index 4 loaded on a prepared game state, fixed 1/60 s frames, clicks
// by object name and read-outs of the scene. The main menu (build index 3) is a placeholder scene when
// the game has none yet, so that leaving a run can be seen to load it.

#include "app/core/GameSetup.h"
#include "platform/ads/FakeAdSdk.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/engine/Engine.h"
#include "platform/host/RecordingHost.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "play/GoalInCheck.h"
#include "play/InGameButton.h"
#include "play/ScoreBoard.h"
#include "scenes/Scene_InGame.h"
#include "services/PelvarManager.h"
#include "state/SaveFile.h"
#include "state/hDataManager.h"
#include "tests/support/GameHarness.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>

namespace challengetest {

using testsupport::kFrame;
inline constexpr int kMainMenu = 3;
inline constexpr int kInGame = 4;

// A run's first level as the menu starts it: stage 1, level 1, target 30, 40 s, rim speed 0.4, the first
// continue next, sound on.
inline void FirstLevel(hDataManager& data) {
    testsupport::LevelStart(data);
    data.iStageLevel = 1;
    data.iGoalCount = 0;
    data.diaContinueCount = 1;
    data.bIsSound = true;
    data.bIsPopup = false;
    data.bTimeCountStart = false;
}

class Level : public testsupport::GameHarness {
public:
    // With `ads`, the fake SDK fills every load at once and the ad manager is initialised before the
    // level, so the banners exist and an interstitial is ready.
    explicit Level(const std::function<void(hDataManager&)>& setUp = FirstLevel, bool withAds = false) {
        StartEngine();
        ads = dk::InstallFakeAds(*engine);
        if (!engine->HasScene(kMainMenu))
            engine->RegisterScene(kMainMenu, [](dk::Engine& e) { e.CreateObject("MainMenuPlaceholder"); });
        Data();
        Frames(1); // the game state's first frame clears its run-time fields, as at the app's start
        FirstLevel(Data());
        if (setUp)
            setUp(Data());
        if (withAds) {
            ads->autoAnswer = dk::FakeAdSdk::LoadAnswer::Filled();
            PelvarManager::Instance()->InitPelvar();
        }
        engine->LoadScene(kInGame);
        Frames(2); // the load, then everyone's first frame
        Host().TakeNewMessages();
    }

    // The opening pad has swung away and the level clock runs.
    void WaitForClock() {
        ASSERT_TRUE(FramesUntil([this] { return Data().bTimeCountStart; }, 600));
    }
    // Lets the clock run out (after the opening), then the time-out blinking, up to the result.
    void PlayToResult() {
        WaitForClock();
        ASSERT_TRUE(FramesUntil([this] { return Shown("resultPanel"); }, 60 * 60));
    }

    // Whether the named object itself is switched on (whatever its parents are).
    bool Shown(const std::string& name) const {
        const dk::GameObject* object = Object(name);
        return object && object->ActiveSelf();
    }
    void Back() {
        engine->input().PressBack();
        Frames(1);
    }

    // Runs frames until the scene has been loaded once more (at most `limit` frames).
    bool FramesUntilSceneLoad(int limit = 120) {
        const long long before = SceneLoads();
        return FramesUntil([this, before] { return SceneLoads() > before; }, limit);
    }
    dk::FakeAdSdk::Banner* TopBanner() const { return ads->LastBanner(PelvarManager::PELVAR_BANNER_UNIT_ID); }
    dk::FakeAdSdk::Banner* MiddleBanner() const {
        return ads->LastBanner(PelvarManager::PELVAR_MIDDLE_UNIT_ID);
    }
    dk::FakeAdSdk::FullScreen* Interstitial() const {
        return ads->LastAd(dk::FakeAdSdk::Format::Interstitial);
    }

    InGameButton* Controller() const { return engine->FindObjectOfType<InGameButton>(); }
    GoalInCheck* Goal() const { return engine->FindObjectOfType<GoalInCheck>(); }
    ScoreBoard* Board() const { return engine->FindObjectOfType<ScoreBoard>(); }
    float TimeScale() const { return engine->time().timeScale; }
    int Scene() const { return engine->ActiveScene(); }
    long long SceneLoads() const { return engine->SceneLoadCount(); }
    int Plays(const std::string& clip) const { return Audio().PlayCount(clip); }

    std::shared_ptr<dk::FakeAdSdk> ads;
};

} // namespace challengetest
