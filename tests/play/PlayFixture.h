#pragma once

// A single-player court for tests: a game engine over a temporary data folder with the scene of build
// index 4 loaded, fixed frames, touches and flicks as a finger gives them, and read-outs of the scene.

#include "app/core/GameSetup.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/host/RecordingHost.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "play/BallScript.h"
#include "play/BallsManager.h"
#include "play/GoalInCheck.h"
#include "play/RimScript.h"
#include "scenes/CourtBuilder.h"
#include "scenes/Scene_InGame.h"
#include "state/hDataManager.h"
#include "tests/support/GameHarness.h"

#include <algorithm>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace playtest {

using testsupport::kFrame;
inline constexpr int kCourtOnlyScene = 98; // the court without the match screens (no scoreboard)

// A level as the match flow starts it: stage 1, 40 s on the clock, target 30, rim speed 0.4, all
// balls in the rack, sound on.
inline void LevelOne(hDataManager& data) {
    testsupport::LevelStart(data);
    data.bIsSound = true;
    data.bIsPopup = false;
}

// One flick as the console's `flick X1 Y1 X2 Y2 FRAMES` gives it: press at `from`, move in equal
// steps over `frames` frames, release at `to`.
struct Flick {
    glm::vec2 from;
    glm::vec2 to;
    int frames;
};

// Records the tags of everything a ball starts touching, and the names of the triggers it enters,
// in order.
class ContactLog : public dk::Behaviour {
public:
    std::vector<std::string> tags;
    std::vector<std::string> triggers;
    void ContactBegan(dk::Collider& other) override { tags.push_back(other.gameObject().tag); }
    void TriggerEntered(dk::Collider& other) override { triggers.push_back(other.gameObject().Name()); }
    bool Touched(const std::string& tag) const {
        return std::find(tags.begin(), tags.end(), tag) != tags.end();
    }
};

// Catches the velocity a throw gives a ball: its PhysicsStep runs after the input object's (it is
// created later), so it sees the ball before the physics step that follows the release.
class ThrowProbe : public dk::Behaviour {
public:
    explicit ThrowProbe(BallScript* ball) : m_ball(ball) {}
    bool caught = false;
    glm::vec3 velocity{0.0f};
    void PhysicsStep() override {
        if (!caught && m_ball->IsThrowing()) {
            caught = true;
            velocity = m_ball->gameObject().GetComponent<dk::Rigidbody>()->velocity;
        }
    }

private:
    BallScript* m_ball;
};

class Court : public testsupport::GameHarness {
public:
    explicit Court(const std::function<void(hDataManager&)>& setUp = LevelOne, uint32_t seed = 1,
                   int scene = scenes::kSceneInGameIndex, glm::ivec2 screen = {720, 1280}) {
        StartEngine(seed);
        engine->screen().width = screen.x;
        engine->screen().height = screen.y;
        Data();
        Frames(1); // the game state's first frame clears its run-time fields, as at the app's start
        if (setUp)
            setUp(Data());
        engine->RegisterScene(kCourtOnlyScene, scenes::BuildInGameCourt);
        engine->LoadScene(scene);
        Frames(2);                // the load, then everyone's first frame
        Host().TakeNewMessages(); // the bridge's own start-up message
    }

    void Touch(dk::TouchPhase phase, const glm::vec2& at) {
        engine->input().SetTouch(phase, at);
        Frames(1);
    }
    void Play(const Flick& flick) {
        Touch(dk::TouchPhase::Began, flick.from);
        for (int i = 1; i <= flick.frames; ++i)
            Touch(dk::TouchPhase::Moved,
                  flick.from +
                      (flick.to - flick.from) * (static_cast<float>(i) / static_cast<float>(flick.frames)));
        Touch(dk::TouchPhase::Ended, flick.to);
    }

    BallScript* Ball(int number) const {
        dk::GameObject* object = Object("Ball_" + std::to_string(number));
        return object ? object->GetComponent<BallScript>() : nullptr;
    }
    GoalInCheck* Goal() const { return engine->FindObjectOfType<GoalInCheck>(); }
    RimScript* Rim() const { return engine->FindObjectOfType<RimScript>(); }
    BallsManager* Balls() const { return engine->FindObjectOfType<BallsManager>(); }
    // Screen pixel of a world point through the main camera.
    glm::vec2 ScreenOf(const glm::vec3& world) const {
        const glm::vec3 p = dk::Camera::Main(*engine)->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    glm::vec2 ScreenOfBall(int number) const {
        return ScreenOf(Object("Ball_" + std::to_string(number))->transform().Position());
    }
};

} // namespace playtest
