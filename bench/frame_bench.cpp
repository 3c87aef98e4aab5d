// What one frame of steady play costs, per scene: the single-player court with the autoplay bot
// throwing (balls in flight, the hoop moving), the main menu with its clocks, and the versus court
// with the bot throwing at its moving rim while the computer scores. The physics world's own profile splits
// each frame: "physics_us" is the time in Bullet and in syncing poses with it, "logic_us" the rest of the
// frame (behaviours, contact and trigger handlers, sequences, UI).
//
// Manual timing: only frames of steady play count; the bot's look at the scene before each frame
// and everything between stretches of steady play (result screens, menu, waiting room, opening) are
// left out. After each frame the reference loop (bench/BenchSupport.h) runs once, untimed by the
// benchmark; "x_ref" is the frame's mean in units of it.

#include "bench/BenchSupport.h"
#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "services/SCENENUM.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace {

// Times single frames and the physics inside them.
class FrameTimer {
public:
    void Frame(benchmark::State& state, dk::Engine& engine) {
        const dk::PhysicsWorld* world = dk::PhysicsWorld::Of(engine);
        const double physicsBefore = PhysicsSeconds(world);
        const auto start = std::chrono::steady_clock::now();
        engine.Frame(benchsupport::kFrame);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        m_frames += 1;
        m_seconds += seconds;
        // A scene load at the end of the frame may bring a new world with a fresh profile.
        const dk::PhysicsWorld* after = dk::PhysicsWorld::Of(engine);
        m_physics += PhysicsSeconds(after) - (after == world ? physicsBefore : 0.0);
        state.PauseTiming();
        m_reference.Run();
        state.ResumeTiming();
    }
    void Report(benchmark::State& state) const {
        const double n = m_frames > 0 ? static_cast<double>(m_frames) : 1.0;
        const double reference = m_reference.MeanSeconds();
        state.counters["physics_us"] = m_physics / n * 1e6;
        state.counters["logic_us"] = (m_seconds - m_physics) / n * 1e6;
        state.counters["ref_us"] = reference * 1e6;
        if (reference > 0.0) {
            state.counters["x_ref"] = m_seconds / n / reference;
            state.counters["physics_x_ref"] = m_physics / n / reference;
        }
    }

private:
    static double PhysicsSeconds(const dk::PhysicsWorld* world) {
        return world ? world->profile().bulletSeconds + world->profile().syncSeconds : 0.0;
    }
    benchsupport::ReferenceLoop m_reference;
    long long m_frames = 0;
    double m_seconds = 0.0;
    double m_physics = 0.0;
};

template <class BotType> void SteadyPlay(benchmark::State& state) {
    FrameTimer timer;
    if (benchsupport::SteadyPlayFrames<BotType>(state, 1,
                                                [&](dk::Engine& engine) { timer.Frame(state, engine); }))
        timer.Report(state);
}

void BM_InGameFrame(benchmark::State& state) {
    SteadyPlay<autoplay::ChallengeBot>(state);
}
BENCHMARK(BM_InGameFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_MainMenuFrame(benchmark::State& state) {
    FrameTimer timer;
    if (benchsupport::SceneFrames(state, Scene_MainMenu,
                                  [&](dk::Engine& engine) { timer.Frame(state, engine); }))
        timer.Report(state);
}
BENCHMARK(BM_MainMenuFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Stage 1 against the computer: the rim sweeping (the bot has 30 points or more) and the computer
// on the board.
void BM_VersusFrame(benchmark::State& state) {
    SteadyPlay<autoplay::VersusBot>(state);
}
BENCHMARK(BM_VersusFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace
