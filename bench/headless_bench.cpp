// Headless speed: game seconds simulated per wall second while the autoplay bot plays one whole
// challenge run of stage 1 (menu, every level until a failed one, back to the menu).

#include "app/autoplay/ChallengeSession.h"
#include "app/autoplay/ScratchFolder.h"
#include "platform/engine/Engine.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace {

constexpr long long kFrameLimit = 60LL * 60 * 60; // an hour of game time

void BM_HeadlessRunOfStageOne(benchmark::State& state) {
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    long long levels = 0;
    uint32_t seed = 1;
    for (auto _ : state) {
        autoplay::ScratchFolder folder;
        app::GameOptions game;
        game.dataDir = folder.Path() + "/data";
        game.cacheDir = folder.Path() + "/cache";
        autoplay::ChallengeSession session(game, 1, seed++);
        const auto start = std::chrono::steady_clock::now();
        const bool finished =
            session.FramesUntil([&] { return session.bot().RunsFinished() >= 1; }, kFrameLimit);
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!finished) {
            state.SkipWithError("the run did not finish");
            return;
        }
        gameSeconds += session.engine().time().unscaledTime;
        levels += static_cast<long long>(session.bot().TakeReports().size());
    }
    state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
    state.counters["game_s_per_run"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
    state.counters["levels_per_run"] =
        benchmark::Counter(static_cast<double>(levels), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HeadlessRunOfStageOne)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
