#pragma once

// Shared set-up of the fuzz targets: a data folder on a memory file system where there is one (so
// that the flushes of every save cost nothing) and an engine with a set clock.

#include "platform/engine/Engine.h"
#include "state/game_state.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace fuzzsupport {

// Made on first use and removed when the fuzzer exits normally (a crash leaves it for a look). Never
// destroyed itself, so that the removal at exit can still name it.
inline const std::string& DataFolder() {
    static const std::string& folder = *[] {
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        auto* pattern = new std::string((base / "dunkavor-fuzz-XXXXXX").string());
        if (!mkdtemp(pattern->data()))
            std::abort();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(DataFolder(), ignored);
        });
        return pattern;
    }();
    return folder;
}

inline std::unique_ptr<dk::Engine> MakeEngine() {
    dk::EngineConfig config;
    config.dataDir = DataFolder();
    config.cacheDir = DataFolder() + "/cache";
    auto engine = std::make_unique<dk::Engine>(config);
    engine->clock().Set(dk::DateTime{2024, 5, 15, 12, 0, 0});
    engine->MakeCurrent();
    return engine;
}

// Empties the engine's log when an input ends. The log keeps its lines; unemptied, every input that
// writes one ends with more memory held than it started with, which makes libFuzzer run a full leak
// scan after it, and that scan is most of the time of such an input.
class ForgetLogAtEnd {
public:
    explicit ForgetLogAtEnd(dk::Engine& engine) : m_engine(engine) {}
    ~ForgetLogAtEnd() { m_engine.log().Clear(); }
    ForgetLogAtEnd(const ForgetLogAtEnd&) = delete;
    ForgetLogAtEnd& operator=(const ForgetLogAtEnd&) = delete;

private:
    dk::Engine& m_engine;
};

// Stops the run with a message: libFuzzer reports it as a crash and keeps the input.
[[noreturn]] inline void Fail(const char* what) {
    fprintf(stderr, "fuzz invariant broken: %s\n", what);
    std::abort();
}

} // namespace fuzzsupport
