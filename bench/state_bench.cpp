// What a save costs: SaveData (read the old file, update the XML, write a temporary file, flush it,
// rename it, flush the folder) against one plain write + fsync + rename of the same bytes. The
// combined benchmark reports both and their ratio as counters.

#include "platform/engine/Engine.h"
#include "state/SaveFile.h"
#include "state/game_state.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdlib.h>
#include <string>
#include <unistd.h>

namespace {

// A data folder on the machine's temporary file system (a real disk unless TMPDIR says otherwise).
class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dunkavor-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

struct SaveWorld {
    BenchFolder folder;
    std::unique_ptr<dk::Engine> engine;
    hDataManager* record = nullptr;

    SaveWorld() {
        dk::EngineConfig config;
        config.dataDir = folder.Path();
        config.cacheDir = folder.Path() + "/cache";
        engine = std::make_unique<dk::Engine>(config);
        engine->clock().Set(dk::DateTime{2024, 5, 15, 12, 0, 0});
        engine->MakeCurrent();
        record = hDataManager::getInstance(); // writes the first save file
    }
};

// The baseline: the bytes to a temporary file, fsync, rename over the target.
void PlainWrite(const std::string& path, const std::string& bytes) {
    const std::string temp = path + ".plain";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::fsync(fd) != 0)
        std::abort();
    ::close(fd);
    if (::rename(temp.c_str(), path.c_str()) != 0)
        std::abort();
}

double SecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_SaveData(benchmark::State& state) {
    SaveWorld world;
    for (auto _ : state) {
        ++world.record->iCoin;
        world.record->SaveData();
    }
}
BENCHMARK(BM_SaveData)->Unit(benchmark::kMicrosecond);

void BM_PlainWriteFsyncRename(benchmark::State& state) {
    SaveWorld world;
    const std::string path = world.folder.Path() + "/plain.xml";
    for (auto _ : state) {
        ++world.record->iCoin;
        PlainWrite(path, SaveFile::Compose("", *world.record));
    }
}
BENCHMARK(BM_PlainWriteFsyncRename)->Unit(benchmark::kMicrosecond);

// Both in alternation, so that both meet the same disk weather; reports the ratio.
void BM_SaveDataOverPlainWrite(benchmark::State& state) {
    SaveWorld world;
    const std::string plainPath = world.folder.Path() + "/plain.xml";
    double saveSeconds = 0.0, plainSeconds = 0.0;
    for (auto _ : state) {
        ++world.record->iCoin;
        const double save = SecondsOf([&] { world.record->SaveData(); });
        const std::string bytes = SaveFile::Compose("", *world.record);
        const double plain = SecondsOf([&] { PlainWrite(plainPath, bytes); });
        saveSeconds += save;
        plainSeconds += plain;
        state.SetIterationTime(save);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["save_us"] = saveSeconds / n * 1e6;
    state.counters["plain_us"] = plainSeconds / n * 1e6;
    state.counters["ratio"] = plainSeconds > 0 ? saveSeconds / plainSeconds : 0.0;
}
// Composing a save over an existing file full of unknown content (a deep chain and many siblings, the
// file's size the argument): linear in the size, since what is kept is bounded in depth and in bytes.
void BM_ComposeOverUnknownContent(benchmark::State& state) {
    SaveWorld world;
    const size_t size = static_cast<size_t>(state.range(0));
    std::string unknown;
    for (int depth = 0; depth < 2000; ++depth)
        unknown += "<d>";
    unknown += "leaf";
    for (int depth = 0; depth < 2000; ++depth)
        unknown += "</d>";
    while (unknown.size() < size)
        unknown += "<u>" + std::string(60, 'v') + "</u>";
    const std::string good = SaveFile::Compose("", *world.record);
    std::string existing = good;
    existing.insert(existing.find("</Data>"), unknown);
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveFile::Compose(existing, *world.record));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * existing.size()));
}
BENCHMARK(BM_ComposeOverUnknownContent)
    ->Arg(128 << 10)
    ->Arg(256 << 10)
    ->Arg(512 << 10)
    ->Arg(1000 << 10)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_SaveDataOverPlainWrite)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
