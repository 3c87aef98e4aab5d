// Frames per second of the single-player scene in a 720 x 1280 window, and the share of a frame
// spent in game logic, physics and drawing. Needs an X display; under Xvfb the drawing is Mesa's
// software renderer:
//   xvfb-run -a -s "-screen 0 1000x1400x24" build/bench/bench/render_bench
#if defined(DUNKAVOR_HAS_DESKTOP)

#include "app/desktop/DesktopGame.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Window.h"
#include "state/hDataManager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

// The Bullet world with a stopwatch on its steps.
class TimedPhysicsWorld : public dk::PhysicsWorld {
public:
    TimedPhysicsWorld(dk::Engine& engine, std::shared_ptr<dk::PhysicsSettings> settings, double& seconds)
        : PhysicsWorld(engine, std::move(settings)), m_seconds(seconds) {}
    void Step(float dt) override {
        const auto start = std::chrono::steady_clock::now();
        PhysicsWorld::Step(dt);
        m_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

private:
    double& m_seconds;
};

constexpr int kInGame = 4;

void InGameFrame(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / ("dunkavor_render_bench_" + std::to_string(::getpid()));
    app::DesktopOptions options;
    options.dataDir = (dir / "data").string();
    options.cacheDir = (dir / "cache").string();
    options.screenGiven = true;
    options.screenWidth = 720;
    options.screenHeight = 1280;
    std::unique_ptr<app::DesktopGame> game;
    try {
        game = std::make_unique<app::DesktopGame>(options);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    dk::Engine& engine = game->engine();
    if (!engine.HasScene(kInGame)) {
        state.SkipWithError("the single-player scene is not registered");
        return;
    }
    double physicsSeconds = 0.0;
    auto settings = std::make_shared<dk::PhysicsSettings>();
    engine.SetPhysicsFactory([settings, &physicsSeconds](dk::Engine& e) -> std::unique_ptr<dk::PhysicsServer> {
        return std::make_unique<TimedPhysicsWorld>(e, settings, physicsSeconds);
    });
    // Level 1 of stage 1 as the menu starts it (after the game state's first frame, which clears it).
    hDataManager::getInstance();
    game->Frame(1.0f / 60.0f, false);
    hDataManager& data = *hDataManager::getInstance();
    data.iStageKind = 1;
    data.iStageLevel = 1;
    data.iPurposeScore = 30;
    data.fLeftTime = 40.0f;
    engine.LoadScene(kInGame);
    const float dt = 1.0f / 60.0f;
    for (int i = 0; i < 180; ++i) // the opening: music, pad swing, clock start
        game->Frame(dt, false);

    // A ball is thrown every second so that physics has flights, bounces and goals to work on.
    dk::GameObject* ball = engine.Find("Ball_4");
    dk::GameObject* rim = engine.Find("RimCenter");
    double engineSeconds = 0.0, drawSeconds = 0.0;
    physicsSeconds = 0.0;
    long long frames = 0;
    for (auto _ : state) {
        const int phase = static_cast<int>(frames % 60);
        if (ball && rim && phase < 5) {
            dk::Camera* camera = dk::Camera::Main(engine);
            const glm::vec3 from = camera->WorldToScreenPoint(ball->transform().Position());
            const glm::vec3 to = camera->WorldToScreenPoint(rim->transform().Position());
            const float t = static_cast<float>(phase) / 4.0f;
            const glm::vec2 at = glm::mix(glm::vec2(from), glm::vec2(to.x, to.y - 40.0f), t);
            if (phase < 4)
                engine.input().SetFingerDown(at);
            else
                engine.input().SetFingerUp(at);
        }
        game->Frame(dt, false);
        engineSeconds += game->LastEngineSeconds();
        drawSeconds += game->LastDrawSeconds();
        ++frames;
    }
    const double perFrame = static_cast<double>(frames);
    const double logic = (engineSeconds - physicsSeconds) / perFrame;
    const double physics = physicsSeconds / perFrame;
    const double draw = drawSeconds / perFrame;
    state.counters["fps"] = benchmark::Counter(perFrame, benchmark::Counter::kIsRate);
    state.counters["logic_ms"] = logic * 1000.0;
    state.counters["physics_ms"] = physics * 1000.0;
    state.counters["draw_ms"] = draw * 1000.0;
    const double total = logic + physics + draw;
    if (total > 0.0) {
        state.counters["logic_share"] = logic / total;
        state.counters["physics_share"] = physics / total;
        state.counters["draw_share"] = draw / total;
    }
    state.SetLabel(game->window().GlDescription());
    game.reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(InGameFrame)->Unit(benchmark::kMillisecond)->Iterations(600)->UseRealTime();

} // namespace

#endif
