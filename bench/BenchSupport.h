#pragma once

// What the frame benchmarks share: the game in a scratch folder with a bot at its finger, and
// benchmark iterations that are frames of steady play only.

#include "app/autoplay/BotSession.h"
#include "app/autoplay/ScratchFolder.h"
#include "app/core/GameSetup.h"
#include "platform/engine/Engine.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>

namespace benchsupport {

inline constexpr float kFrame = 1.0f / 60.0f; // seconds per frame
inline constexpr uint32_t kSeed = 1;
// Frames the game may take to get (back) to steady play: a level's or a match's end, the menu, the
// waiting room, the opening, and the challenge runs that earn a versus stake.
inline constexpr long long kSteadyPlayLimit = 60LL * 60 * 20;

inline app::GameOptions OptionsIn(const autoplay::ScratchFolder& folder) {
    app::GameOptions game;
    game.dataDir = folder.Path() + "/data";
    game.cacheDir = folder.Path() + "/cache";
    game.seed = kSeed;
    return game;
}

// Each iteration is one engine frame of steady play of stage `stage` with the bot playing:
// `measure(engine)` runs that frame and takes its figures. The bot's look at the scene before the
// frame and the frames between stretches of steady play are not measured. False when the benchmark
// was skipped.
template <class BotType, class Measure>
bool SteadyPlayFrames(benchmark::State& state, int stage, Measure&& measure) {
    autoplay::ScratchFolder folder;
    autoplay::BotSession<BotType> session(OptionsIn(folder), stage, kSeed);
    if (!session.UntilSteadyPlay(kSteadyPlayLimit)) {
        state.SkipWithError("the court never reached steady play");
        return false;
    }
    for (auto _ : state) {
        session.bot().BeforeFrame(session.engine());
        measure(session.engine());
        state.PauseTiming();
        const bool steady = session.UntilSteadyPlay(kSteadyPlayLimit);
        state.ResumeTiming();
        if (!steady) {
            state.SkipWithError("the court did not come back to steady play");
            return false;
        }
    }
    state.counters["throws"] = static_cast<double>(session.bot().Throws());
    return true;
}

// Each iteration is one engine frame of scene `scene` left to itself after two seconds (the main
// menu with its clocks and timers). False when the benchmark was skipped.
template <class Measure> bool SceneFrames(benchmark::State& state, int scene, Measure&& measure) {
    autoplay::ScratchFolder folder;
    auto engine = app::CreateGameEngine(OptionsIn(folder));
    engine->MakeCurrent();
    if (!engine->HasScene(scene)) {
        state.SkipWithError("this build has no such scene");
        return false;
    }
    engine->LoadScene(scene);
    for (int i = 0; i < 120; ++i)
        engine->Frame(kFrame);
    for (auto _ : state)
        measure(*engine);
    return true;
}

// The reference the frame figures are divided by: a fixed piece of integer and float work of about
// the size of a frame, timed right after each measured frame so that both meet the same load on the
// machine. A frame's "x_ref" (its mean over the reference's mean) compares between runs and machines
// far better than its microseconds do on a shared machine.
class ReferenceLoop {
public:
    static constexpr int kSteps = 4096;

    double Run() {
        const auto start = std::chrono::steady_clock::now();
        uint32_t x = m_state;
        float f = 1.0f;
        for (int i = 0; i < kSteps; ++i) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            f = f * 0.999f + static_cast<float>(x & 0xff) * 0.001f;
        }
        m_state = x;
        m_sink = f;
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        m_seconds += seconds;
        ++m_runs;
        return seconds;
    }
    double MeanSeconds() const { return m_runs > 0 ? m_seconds / static_cast<double>(m_runs) : 0.0; }

private:
    uint32_t m_state = 2463534242u;
    volatile float m_sink = 0.0f;
    double m_seconds = 0.0;
    long long m_runs = 0;
};

} // namespace benchsupport
