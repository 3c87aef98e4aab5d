// Time to match and a goal's relay time through nats-server on 127.0.0.1 (one machine, so the
// figures are what the server and the matchmakers cost, with no network in between).
//
// Time to match: N simulated players (one connection and user each) search at once over six stages;
// each one's time runs from its own search to the pairing reaching it; p50 and p99 over all paired.
// Relay: one goal from a player to its opponent, publish to arrival, over 2,000 goals.

#include "OnlineTestSupport.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <thread>

namespace {

using online_test::SimulatedPlayer;
using Clock = std::chrono::steady_clock;

double Percentile(std::vector<double> values, double share) {
    if (values.empty())
        return -1.0;
    std::sort(values.begin(), values.end());
    const size_t at =
        std::min(values.size() - 1, static_cast<size_t>(share * static_cast<double>(values.size())));
    return values[at];
}

// Args: players, matchmakers.
void BM_TimeToMatch(benchmark::State& state) {
    const int players = static_cast<int>(state.range(0));
    const int matchmakers = static_cast<int>(state.range(1));
    online_test::OnlineWorld world(players);
    if (!world.Ready()) {
        state.SkipWithError("nats-server did not start");
        return;
    }
    for (int i = 0; i < matchmakers; ++i)
        if (world.StartMatchmaker() < 0) {
            state.SkipWithError("the matchmaker did not start");
            return;
        }
    std::vector<std::unique_ptr<SimulatedPlayer>> sims;
    for (int i = 1; i <= players; ++i) {
        sims.push_back(std::make_unique<SimulatedPlayer>(world.Endpoint(i), (i - 1) % 6 + 1));
        std::string error;
        if (!sims.back()->Connect(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    std::vector<double> times;
    for (auto _ : state) {
        for (auto& sim : sims)
            sim->Search();
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        auto paired = [&] {
            int count = 0;
            for (auto& sim : sims)
                count += sim->Match() ? 1 : 0;
            return count;
        };
        int expected = 0; // a stage with an odd count leaves one waiting
        for (int stage = 0; stage < 6; ++stage) {
            const int count = players / 6 + (stage < players % 6 ? 1 : 0);
            expected += count - count % 2;
        }
        while (paired() < expected && Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        state.PauseTiming();
        for (auto& sim : sims)
            if (sim->Match())
                times.push_back(sim->MsToMatch());
        for (auto& sim : sims) // the odd ones out leave the slots empty for the next round
            if (!sim->Match())
                sim->Cancel();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        state.ResumeTiming();
    }
    state.counters["p50_ms"] = Percentile(times, 0.50);
    state.counters["p99_ms"] = Percentile(times, 0.99);
    state.counters["paired"] = static_cast<double>(times.size()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TimeToMatch)
    ->Args({100, 1})
    ->Args({100, 3})
    ->Args({1000, 1})
    ->Args({1000, 3})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_GoalRelay(benchmark::State& state) {
    online_test::OnlineWorld world(2);
    if (!world.Ready()) {
        state.SkipWithError("nats-server did not start");
        return;
    }
    if (world.StartMatchmaker() < 0) {
        state.SkipWithError("the matchmaker did not start");
        return;
    }
    SimulatedPlayer a(world.Endpoint(1), 1);
    SimulatedPlayer b(world.Endpoint(2), 1);
    std::string error;
    if (!a.Connect(error) || !b.Connect(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    a.Search();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    b.Search();
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while ((!a.Match() || !b.Match()) && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (!a.Match() || !b.Match()) {
        state.SkipWithError("no pairing");
        return;
    }
    std::vector<double> relay;
    for (auto _ : state) {
        const size_t before = b.FromOpponent().size();
        const auto sent = Clock::now();
        a.SendPeer(dk::online::PeerKind::Goal, 3);
        while (b.FromOpponent().size() == before)
            std::this_thread::yield();
        relay.push_back(std::chrono::duration<double, std::milli>(b.LastPeerArrival() - sent).count());
    }
    state.counters["p50_ms"] = Percentile(relay, 0.50);
    state.counters["p99_ms"] = Percentile(relay, 0.99);
}
BENCHMARK(BM_GoalRelay)->Iterations(2000)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
