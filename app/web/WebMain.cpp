// The browser front end: the engine with the page's canvas, canvas text, the fetch web client and
// the desktop host with the browser's language. The page (index.html) mounts the saves' IndexedDB
// folder before main runs and writes it back after every save; the browser calls Frame once per
// display frame.
#include "app/autoplay/Autoplay.h"
#include "app/core/Console.h"
#include "app/core/GameSetup.h"
#include "platform/engine/Engine.h"
#include "platform/host/DesktopHost.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextRasterizer.h"
#include "platform/ui/UiHitTest.h"
#include "platform/web/WebAudioBackend.h"
#include "platform/web/WebCanvas.h"
#include "state/hDataManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <memory>
#include <sstream>
#include <string>

namespace {

constexpr const char* kDataDir = "/persist/data";  // IndexedDB-backed (the page mounts /persist)
constexpr const char* kCacheDir = "/tmp/dunkavor"; // memory only
constexpr double kLongestFrame = 0.25;             // seconds; a tab back from the background resumes

extern "C" char* dk_web_locale(); // "ko_KR.UTF-8" from the browser (platform/web/web_library.js)

EM_JS(void, dk_web_ready, (), {
    if (Module.onGameReady)
        Module.onGameReady();
});

class WebGame {
public:
    WebGame() {
        m_canvas = std::make_unique<dk::WebCanvas>();
        m_fonts = std::make_unique<dk::FontLibrary>();
        m_renderer = std::make_unique<dk::Renderer>(*m_fonts);
        app::GameOptions options;
        options.dataDir = kDataDir;
        options.cacheDir = kCacheDir;
        options.seed = static_cast<uint32_t>(emscripten_get_now());
        const glm::ivec2 size = m_canvas->DrawableSize();
        options.screenWidth = size.x;
        options.screenHeight = size.y;
        m_engine = app::CreateGameEngine(options);
        m_engine->MakeCurrent();

        dk::DesktopHostOptions host;
        char* locale = dk_web_locale();
        host.locale = locale;
        std::free(locale);
        host.playerName = "Player";
        m_host = dk::InstallDesktopHost(*m_engine, host);
        m_engine->SetService<dk::AudioBackend>(std::make_shared<dk::WebAudioBackend>());
        dk::UiEventSystem::Install(*m_engine);
        m_engine->app().urlOpener = [](const std::string& url) { dk::OpenWebPageInTab(url.c_str()); };
        m_canvas->SetInput(&m_engine->input());

        const std::vector<int> scenes = m_engine->SceneIndices();
        if (!scenes.empty())
            m_engine->LoadScene(m_engine->HasScene(0) ? 0 : scenes.front());
        m_last = emscripten_get_now();
    }

    void Frame() {
        const double now = emscripten_get_now();
        const float dt = static_cast<float>(std::min((now - m_last) / 1000.0, kLongestFrame));
        m_last = now;
        const glm::ivec2 size = m_canvas->RefreshDrawableSize();
        m_engine->screen().width = size.x;
        m_engine->screen().height = size.y;
        const double start = emscripten_get_now();
        m_engine->Frame(dt);
        m_engineMs = emscripten_get_now() - start;
        m_renderer->Render(*m_engine, size.x, size.y, Language());
        if (!m_readyReported) {
            m_readyReported = true;
            dk_web_ready();
        }
    }

    void Back() { m_engine->input().PressBack(); }
    void Shown() { m_host->WindowFocusGained(); }
    double EngineMs() const { return m_engineMs; }
    dk::Engine& engine() { return *m_engine; }

private:
    int Language() const {
        if (auto* state = m_engine->RegisteredSingleton<hDataManager>())
            return state->iLanguageCode;
        return 0;
    }

    std::unique_ptr<dk::WebCanvas> m_canvas;
    std::unique_ptr<dk::FontLibrary> m_fonts;
    std::unique_ptr<dk::Renderer> m_renderer;
    std::unique_ptr<dk::Engine> m_engine;
    std::shared_ptr<dk::DesktopHost> m_host;
    double m_last = 0.0;
    double m_engineMs = 0.0;
    bool m_readyReported = false;
};

WebGame* g_game = nullptr;

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (g_game && !event->hidden)
        g_game->Shown(); // like a phone app coming back: the running level pauses
    return EM_FALSE;
}

} // namespace

// Called by the page: the browser's Back (a history step) is the game's back key.
extern "C" EMSCRIPTEN_KEEPALIVE void dk_web_back() {
    if (g_game)
        g_game->Back();
}

// Milliseconds the last frame spent in logic and physics (the page's frame-cost figure).
extern "C" EMSCRIPTEN_KEEPALIVE double dk_web_engine_ms() {
    return g_game ? g_game->EngineMs() : 0.0;
}

// Runs console lines (the desktop's --script commands) on the running game and returns what they
// printed, errors included: the browser tests read the game's state through it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* dk_web_console(const char* lines) {
    static std::string answer;
    if (!g_game)
        return "error: the game is not running";
    std::istringstream script(lines);
    std::ostringstream out, err;
    static const app::CommandTable table = app::MakeCommandTable();
    app::ConsoleRun run{g_game->engine(), out, 1.0f / 60.0f};
    app::RunScript(run, script, err, table);
    answer = out.str() + err.str();
    return answer.c_str();
}

// Plays the autoplay bot headless in the page, as `dunkavor --headless --autoplay KIND --stage N
// --runs K --seed S` does, and returns its lines (to compare wasm with native). The shown game is
// made current again afterwards.
extern "C" EMSCRIPTEN_KEEPALIVE const char* dk_web_autoplay(const char* kind, int stage, int runs, int seed) {
    static std::string answer;
    app::DesktopOptions options;
    options.headless = true;
    options.autoplay = kind;
    options.autoplayStage = stage;
    options.autoplayRuns = runs;
    options.seed = static_cast<uint32_t>(seed);
    options.seedGiven = true;
    std::ostringstream out, err;
    const int status = app::RunAutoplay(options, out, err);
    if (g_game)
        g_game->engine().MakeCurrent();
    answer = out.str() + err.str() + "status=" + std::to_string(status) + "\n";
    return answer.c_str();
}

int main() {
    try {
        g_game = new WebGame(); // lives as long as the page
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        EM_ASM(
            {
                if (Module.onGameError)
                    Module.onGameError(UTF8ToString($0));
            },
            e.what());
        return 1;
    }
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    emscripten_set_main_loop([] { g_game->Frame(); }, 0, EM_TRUE);
    return 0;
}
