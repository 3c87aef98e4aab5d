// Heap allocations per frame in steady play, counted by replacing the global allocation functions of
// this benchmark binary. Only the engine's frame is counted: the bot's look at the scene before each
// frame (its finger plan) is outside. The goal is zero for every scene.

#include "app/autoplay/ChallengeSession.h"
#include "app/autoplay/ScratchFolder.h"
#include "platform/engine/Engine.h"
#include "play/InGameButton.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <execinfo.h>
#include <new>
#include <unistd.h>

namespace {
std::atomic<long long> g_allocations{0};
std::atomic<long long> g_bytes{0};
// DUNKAVOR_ALLOC_TRACE=N: the call stacks of the first N allocations inside counted frames go to
// standard error (resolve them with addr2line -f -C -e alloc_bench).
bool g_counting = false;
int g_traceLeft = 0;
bool g_inTrace = false;

void Trace() {
    if (!g_counting || g_traceLeft <= 0 || g_inTrace)
        return;
    g_inTrace = true;
    --g_traceLeft;
    void* frames[12];
    const int n = backtrace(frames, 12);
    (void)!write(STDERR_FILENO, "--- allocation\n", 15);
    backtrace_symbols_fd(frames, n, STDERR_FILENO);
    g_inTrace = false;
}

void* Allocate(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    g_bytes.fetch_add(static_cast<long long>(size), std::memory_order_relaxed);
    Trace();
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kVersusScene = 5;

app::GameOptions OptionsIn(const autoplay::ScratchFolder& folder) {
    app::GameOptions game;
    game.dataDir = folder.Path() + "/data";
    game.cacheDir = folder.Path() + "/cache";
    return game;
}

struct Counted {
    long long allocations = 0;
    long long bytes = 0;
    long long frames = 0;
    void Frame(dk::Engine& engine) {
        const long long a = g_allocations.load();
        const long long b = g_bytes.load();
        g_counting = true;
        engine.Frame(kFrame);
        g_counting = false;
        allocations += g_allocations.load() - a;
        bytes += g_bytes.load() - b;
        ++frames;
    }
    void Report(benchmark::State& state) const {
        const double n = frames > 0 ? static_cast<double>(frames) : 1.0;
        state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
        state.counters["bytes_per_frame"] = static_cast<double>(bytes) / n;
    }
};

void BM_InGameAllocations(benchmark::State& state) {
    autoplay::ScratchFolder folder;
    autoplay::ChallengeSession session(OptionsIn(folder), 1, 1);
    if (!session.UntilSteadyPlay()) {
        state.SkipWithError("the court never reached steady play");
        return;
    }
    if (const char* trace = std::getenv("DUNKAVOR_ALLOC_TRACE"))
        g_traceLeft = std::atoi(trace);
    Counted counted;
    for (auto _ : state) {
        session.bot().BeforeFrame(session.engine());
        counted.Frame(session.engine());
        state.PauseTiming();
        const bool steady = session.UntilSteadyPlay();
        state.ResumeTiming();
        if (!steady) {
            state.SkipWithError("the court left steady play");
            return;
        }
    }
    counted.Report(state);
}
BENCHMARK(BM_InGameAllocations)->Iterations(3000);

void SceneAllocations(benchmark::State& state, int scene) {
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
    if (const char* trace = std::getenv("DUNKAVOR_ALLOC_TRACE"))
        g_traceLeft = std::atoi(trace);
    Counted counted;
    for (auto _ : state)
        counted.Frame(*engine);
    counted.Report(state);
}
void BM_MainMenuAllocations(benchmark::State& state) {
    SceneAllocations(state, challenge::kMainMenuScene);
}
BENCHMARK(BM_MainMenuAllocations)->Iterations(3000);
void BM_VersusAllocations(benchmark::State& state) {
    SceneAllocations(state, kVersusScene);
}
BENCHMARK(BM_VersusAllocations)->Iterations(3000);

} // namespace
