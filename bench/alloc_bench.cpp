// Heap allocations per frame in steady play, counted by replacing the global allocation functions of
// this benchmark binary. Only the engine's frame is counted: the bot's look at the scene before each
// frame (its finger plan) is outside. Frames that save the game are reported apart (save_frames,
// allocs_in_saves). The goal is zero for every scene outside those.

#include "bench/BenchSupport.h"
#include "platform/engine/Engine.h"
#include "services/SCENENUM.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <execinfo.h>
#include <new>
#include <string>
#include <sys/stat.h>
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

// The save file's identity: a save writes a new file and renames it over the old one.
struct SaveStamp {
    ino_t inode = 0;
    timespec modified{};
    bool operator==(const SaveStamp& o) const {
        return inode == o.inode && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec;
    }
};

SaveStamp StampOf(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return {};
    return {info.st_ino, info.st_mtim};
}

// Frames that saved the game (seen from outside, by the save file changing) are counted apart: the
// save is not steady play, and its allocations are the state's business.
struct Counted {
    long long allocations = 0;
    long long bytes = 0;
    long long frames = 0;
    long long saveFrames = 0;
    long long saveAllocations = 0;
    std::string savePath;
    void Frame(dk::Engine& engine) {
        if (frames == 0 && saveFrames == 0) {
            if (const char* trace = std::getenv("DUNKAVOR_ALLOC_TRACE"))
                g_traceLeft = std::atoi(trace);
            savePath = engine.paths().persistentDataPath + "/BasketBallDataSave.xml";
        }
        const SaveStamp before = StampOf(savePath);
        const long long a = g_allocations.load();
        const long long b = g_bytes.load();
        g_counting = true;
        engine.Frame(benchsupport::kFrame);
        g_counting = false;
        if (!(StampOf(savePath) == before)) {
            ++saveFrames;
            saveAllocations += g_allocations.load() - a;
            return;
        }
        allocations += g_allocations.load() - a;
        bytes += g_bytes.load() - b;
        ++frames;
    }
    void Report(benchmark::State& state) const {
        const double n = frames > 0 ? static_cast<double>(frames) : 1.0;
        state.counters["allocs"] = static_cast<double>(allocations);
        state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
        state.counters["bytes_per_frame"] = static_cast<double>(bytes) / n;
        state.counters["save_frames"] = static_cast<double>(saveFrames);
        state.counters["allocs_in_saves"] = static_cast<double>(saveAllocations);
    }
};

template <class BotType> void SteadyPlay(benchmark::State& state) {
    Counted counted;
    if (benchsupport::SteadyPlayFrames<BotType>(state, 1, [&](dk::Engine& engine) { counted.Frame(engine); }))
        counted.Report(state);
}

void BM_InGameAllocations(benchmark::State& state) {
    SteadyPlay<autoplay::ChallengeBot>(state);
}
BENCHMARK(BM_InGameAllocations)->Iterations(3000);

void BM_MainMenuAllocations(benchmark::State& state) {
    Counted counted;
    if (benchsupport::SceneFrames(state, Scene_MainMenu, [&](dk::Engine& engine) { counted.Frame(engine); }))
        counted.Report(state);
}
BENCHMARK(BM_MainMenuAllocations)->Iterations(3000);

// Stage 1 against the computer, the rim sweeping and the computer on the board.
void BM_VersusAllocations(benchmark::State& state) {
    SteadyPlay<autoplay::VersusBot>(state);
}
BENCHMARK(BM_VersusAllocations)->Iterations(3000);

} // namespace
