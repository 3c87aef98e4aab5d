#pragma once

// The real game engine over a temporary data folder for the start-up, consent and web tests: fixed
// frames of 1/60 s (or frames paced by the real clock, for web answers), console lines, the scenes
// the engine has been in, and a restart that keeps the folder.

#include "app/core/Console.h"
#include "app/core/GameSetup.h"
#include "platform/engine/Engine.h"
#include "state/hDataManager.h"
#include "tests/support/GameHarness.h"

#include <chrono>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace startuptest {

using testsupport::kFrame;
inline constexpr int kEmptyScene = 99; // a build index free for a test's own scene

class World : public testsupport::GameHarness {
public:
    // setUp runs on every new engine before its first frame (fakes, kits, SDKs).
    explicit World(std::function<void(dk::Engine&)> setUp = nullptr) : m_setUp(std::move(setUp)) { Start(); }

    // Ends the app and starts it again on the same data folder.
    void Restart() {
        engine.reset();
        Start();
    }

    dk::Engine& Engine() {
        engine->MakeCurrent();
        return *engine;
    }
    // Frames of 1/60 s, paced so that game time keeps up with the real clock, until done holds or
    // limit seconds of real time have passed. Returns done().
    bool RealTimeUntil(const std::function<bool()>& done, double limit = 5.0) {
        engine->MakeCurrent();
        const auto start = std::chrono::steady_clock::now();
        double gameSeconds = 0.0;
        while (!done()) {
            const double real =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (real > limit)
                return done();
            if (gameSeconds < real) {
                engine->Frame(kFrame);
                gameSeconds += kFrame;
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        }
        return true;
    }

    // Runs console lines (one command a line); returns what they printed, one entry a line, and
    // "error: ..." lines for failures.
    std::vector<std::string> Console(const std::string& lines) {
        engine->MakeCurrent();
        std::ostringstream out, err;
        app::ConsoleRun run{*engine, out, kFrame};
        std::istringstream script(lines);
        app::RunScript(run, script, err, app::MakeCommandTable());
        std::vector<std::string> printed;
        std::istringstream all(out.str() + err.str());
        for (std::string line; std::getline(all, line);)
            printed.push_back(line);
        return printed;
    }

    // Build indices the engine has shown since the start (or the last ClearScenes), without repeats.
    const std::vector<int>& Scenes() const { return m_scenes; }
    void ClearScenes() { m_scenes.clear(); }

private:
    void Start() {
        StartEngine();
        m_scenes.clear();
        engine->afterFrame = [this] {
            const int scene = engine->ActiveScene();
            if (scene >= 0 && (m_scenes.empty() || m_scenes.back() != scene))
                m_scenes.push_back(scene);
        };
        if (m_setUp)
            m_setUp(*engine);
    }

    std::function<void(dk::Engine&)> m_setUp;
    std::vector<int> m_scenes;
};

} // namespace startuptest
