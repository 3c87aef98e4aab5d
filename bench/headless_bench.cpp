// Headless speed: game seconds simulated per wall second while the autoplay bot plays from a fresh
// game: one whole challenge run of stage 1 (menu, every level until a failed one, back to the menu),
// or one whole versus match of stage 1 (menu, waiting room, the match, the result, back to the menu).

#include "bench/BenchSupport.h"
#include "platform/engine/Engine.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace {

constexpr long long kFrameLimit = 60LL * 60 * 60; // an hour of game time

// One round per iteration, each in a fresh game with the next seed (1, 2, ...). `finished(bot)` counts
// the bot's finished rounds; `after(bot)` runs once a round is over.
template <class BotType, class Finished, class After>
void WholeRounds(benchmark::State& state, Finished finished, After after) {
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    uint32_t seed = 1;
    for (auto _ : state) {
        autoplay::ScratchFolder folder;
        autoplay::BotSession<BotType> session(benchsupport::OptionsIn(folder), 1, seed++);
        const auto start = std::chrono::steady_clock::now();
        const bool done = session.FramesUntil([&] { return finished(session.bot()) >= 1; }, kFrameLimit);
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!done) {
            state.SkipWithError("the round did not finish");
            return;
        }
        gameSeconds += session.engine().time().unscaledTime;
        after(session.bot());
    }
    state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
    state.counters["game_s_per_round"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
}

void BM_HeadlessRunOfStageOne(benchmark::State& state) {
    long long levels = 0;
    WholeRounds<autoplay::ChallengeBot>(
        state, [](autoplay::ChallengeBot& bot) { return bot.RunsFinished(); },
        [&](autoplay::ChallengeBot& bot) { levels += static_cast<long long>(bot.TakeReports().size()); });
    state.counters["levels_per_run"] =
        benchmark::Counter(static_cast<double>(levels), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HeadlessRunOfStageOne)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_HeadlessVersusMatchOfStageOne(benchmark::State& state) {
    WholeRounds<autoplay::VersusBot>(
        state, [](autoplay::VersusBot& bot) { return bot.MatchesFinished(); }, [](autoplay::VersusBot&) {});
}
BENCHMARK(BM_HeadlessVersusMatchOfStageOne)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
