// What one frame of steady play costs, per scene: the single-player court with the autoplay bot
// throwing (balls in flight, the hoop moving), the main menu with its clocks, and the versus court
// when the game has it. The physics world's own profile splits each frame: "physics_us" is the time
// in Bullet and in syncing poses with it, "logic_us" the rest of the frame (behaviours, contact and
// trigger handlers, sequences, UI).
//
// Manual timing: only frames of steady play count; the bot's look at the scene before each frame
// and the result screens between levels are left out.

#include "app/autoplay/ChallengeSession.h"
#include "app/autoplay/ScratchFolder.h"
#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "play/InGameButton.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kVersusScene = 5;

app::GameOptions OptionsIn(const autoplay::ScratchFolder& folder) {
    app::GameOptions game;
    game.dataDir = folder.Path() + "/data";
    game.cacheDir = folder.Path() + "/cache";
    return game;
}

// Times single frames and the physics inside them.
class FrameTimer {
public:
    void Frame(benchmark::State& state, dk::Engine& engine) {
        const dk::PhysicsWorld* world = dk::PhysicsWorld::Of(engine);
        const double physicsBefore = PhysicsSeconds(world);
        const auto start = std::chrono::steady_clock::now();
        engine.Frame(kFrame);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        m_frames += 1;
        m_seconds += seconds;
        // A scene load at the end of the frame may bring a new world with a fresh profile.
        const dk::PhysicsWorld* after = dk::PhysicsWorld::Of(engine);
        m_physics += PhysicsSeconds(after) - (after == world ? physicsBefore : 0.0);
    }
    void Report(benchmark::State& state) const {
        const double n = m_frames > 0 ? static_cast<double>(m_frames) : 1.0;
        state.counters["physics_us"] = m_physics / n * 1e6;
        state.counters["logic_us"] = (m_seconds - m_physics) / n * 1e6;
    }

private:
    static double PhysicsSeconds(const dk::PhysicsWorld* world) {
        return world ? world->profile().bulletSeconds + world->profile().syncSeconds : 0.0;
    }
    long long m_frames = 0;
    double m_seconds = 0.0;
    double m_physics = 0.0;
};

void BM_InGameFrame(benchmark::State& state) {
    autoplay::ScratchFolder folder;
    autoplay::ChallengeSession session(OptionsIn(folder), 1, 1);
    if (!session.UntilSteadyPlay()) {
        state.SkipWithError("the court never reached steady play");
        return;
    }
    FrameTimer timer;
    for (auto _ : state) {
        session.bot().BeforeFrame(session.engine());
        timer.Frame(state, session.engine());
        if (!session.UntilSteadyPlay()) { // a level ended: on to the next one, untimed
            state.SkipWithError("the court left steady play");
            return;
        }
    }
    timer.Report(state);
    state.counters["throws"] = static_cast<double>(session.bot().Throws());
}
BENCHMARK(BM_InGameFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// A scene left to run on its own after two seconds: the main menu with its clocks and timers, or the
// versus court with the computer playing.
void SceneFrames(benchmark::State& state, int scene) {
    autoplay::ScratchFolder folder;
    auto engine = app::CreateGameEngine(OptionsIn(folder));
    engine->MakeCurrent();
    if (!engine->HasScene(scene)) {
        state.SkipWithError("this build has no such scene");
        return;
    }
    engine->LoadScene(scene);
    for (int i = 0; i < 120; ++i)
        engine->Frame(kFrame);
    FrameTimer timer;
    for (auto _ : state)
        timer.Frame(state, *engine);
    timer.Report(state);
}
void BM_MainMenuFrame(benchmark::State& state) {
    SceneFrames(state, challenge::kMainMenuScene);
}
BENCHMARK(BM_MainMenuFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
void BM_VersusFrame(benchmark::State& state) {
    SceneFrames(state, kVersusScene);
}
BENCHMARK(BM_VersusFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
