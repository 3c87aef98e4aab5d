/*
 * Ties the engine to the window, renderer, mixer and host of the desktop and moves them forward
 * one frame at a time. The constructor builds the engine first and the services on top of it; the
 * destructor takes them down in an order their dependencies demand. Frame passes window events to
 * the engine, advances it, lets the save notice react and then draws and swaps. The screen size in
 * the engine is copied from the window's drawable before each engine frame.
 */
#include "app/desktop/DesktopGame.h"

#include "app/core/OnlineSetup.h"
#include "app/core/RunRecorder.h"
#include "platform/audio/SdlMixerBackend.h"
#include "platform/engine/Engine.h"
#include "platform/host/DesktopHost.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/UiHitTest.h"
#include "state/hDataManager.h"

#include <chrono>
#include <stdexcept>

namespace app {

namespace {
double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
} // namespace

DesktopGame::DesktopGame(const DesktopOptions& options) : m_options(options) {
    // The engine comes first: its settings hold where the window was last time.
    GameOptions game = options.ToGameOptions();
    std::string recordError;
    // This comes before the engine is made because it works on the options the engine is created
    // from. A failure stops the start before any window opens.
    if (!PrepareRecording(options, "window", game, recordError))
        throw std::runtime_error(recordError);
    m_engine = CreateGameEngine(game);
    m_engine->MakeCurrent();

    m_window = std::make_unique<dk::Window>(WindowOptionsFor(options, m_engine->settings()));
    m_fonts = std::make_unique<dk::FontLibrary>();
    m_renderer = std::make_unique<dk::Renderer>(*m_fonts);
    m_engine->screen().width = m_window->DrawableSize().x;
    m_engine->screen().height = m_window->DrawableSize().y;

    dk::DesktopHostOptions hostOptions;
    hostOptions.language = options.language;
    hostOptions.playerName = InstallDesktopPlayerName(*m_engine);
    std::string onlineError; // already on the log; the desktop host then plays versus offline
    m_host = InstallPlayerHost(*m_engine, options, hostOptions, onlineError);
    if (RunRecorder* recorder = RecorderOf(*m_engine))
        recorder->WatchHost(); // the desktop host's answers (device identifier, country) are recorded
    m_audio = dk::SdlMixerBackend::Open(m_engine->log());
    // Without a mixer the game still starts; Events tries again when the audio devices change.
    if (m_audio)
        m_engine->SetService<dk::AudioBackend>(m_audio);
    dk::UiEventSystem::Install(*m_engine);
    RecordAction(*m_engine, "eventsystem");
    m_engine->app().urlOpener = [](const std::string& url) { dk::OpenWebPage(url); };
    ApplyServiceOptions(options, *m_engine);
}

dk::WindowOptions DesktopGame::WindowOptionsFor(const DesktopOptions& options, const dk::Settings& settings) {
    dk::WindowOptions window;
    // The last placement is passed on even when --screen decides the size: with 600 x 900 given
    // and 450 x 800 stored, the window gets 600 x 900 and still knows where it was.
    window.lastPlacement = dk::WindowPlacementSetting::Read(settings);
    if (options.screenGiven) {
        window.width = options.screenWidth;
        window.height = options.screenHeight;
    } else if (window.lastPlacement) {
        window.width = window.lastPlacement->width;
        window.height = window.lastPlacement->height;
    }
    return window;
}

void DesktopGame::RememberWindowPlacement() {
    // Write only changes the settings in memory, and Save stores them. A failed Save is logged and
    // does not disturb the exit.
    dk::WindowPlacementSetting::Write(m_engine->settings(), m_window->Placement());
    if (!m_engine->settings().Save())
        m_engine->log().Write("desktop: the window placement could not be stored");
}

DesktopGame::~DesktopGame() {
    // Needs the live engine, so it must come before the reset below.
    FinishRecording(*m_engine);
    // The engine's objects go before the GL context and the mixer they draw and sound through.
    m_engine.reset();
    // The renderer goes while the window is still there, since its drawing resources belong to the
    // window's GL context.
    m_renderer.reset();
    m_audio.reset();
    m_window.reset();
}

dk::WindowEvents DesktopGame::Events() {
    // The handlers capture this and are built anew for each PumpEvents call, so they read the
    // current m_audio and m_host when they fire.
    dk::WindowEvents events;
    events.back = [this] { m_engine->input().PressBack(); };
    events.focusGained = [this] { m_host->WindowFocusGained(); };
    events.audioDevicesChanged = [this] {
        // With an open mixer the change is only passed on; without one each change is another
        // attempt to open it, until one succeeds.
        if (m_audio) {
            m_audio->DevicesChanged();
        } else if ((m_audio = dk::SdlMixerBackend::Open(m_engine->log()))) {
            // A device appeared after a start without one: sounds from now on are heard. Voices
            // started on the null backend are not carried over.
            m_engine->SetService<dk::AudioBackend>(m_audio);
        }
    };
    return events;
}

int DesktopGame::Language() const {
    if (auto* state = m_engine->RegisteredSingleton<hDataManager>())
        return state->iLanguageCode;
    // A negative option means that no language was chosen, so -1 gives index 0.
    return m_options.language >= 0 ? m_options.language : 0;
}

bool DesktopGame::Frame(float realDt, bool playerInput) {
    // Events come first so that the engine frame below already sees this frame's input. A null
    // input keeps the player's pointer out of scripted runs while the window still handles its own
    // events.
    const bool open = m_window->PumpEvents(playerInput ? &m_engine->input() : nullptr, Events());
    // Read after the events, so a resize takes effect in this same frame.
    const glm::ivec2 size = m_window->DrawableSize();
    m_engine->screen().width = size.x;
    m_engine->screen().height = size.y;
    const auto start = std::chrono::steady_clock::now();
    m_engine->Frame(realDt);
    // Runs between the engine frame and drawing: it sees the save results of this frame, and a box
    // it opens is drawn at once. Its time counts as engine time.
    m_saveNotice.Update(*m_engine);
    m_engineSeconds = SecondsSince(start);
    // The swap is part of drawing: a software renderer finishes the frame there.
    const auto drawStart = std::chrono::steady_clock::now();
    Draw();
    m_window->Swap();
    m_drawSeconds = SecondsSince(drawStart);
    // A frame in which the window closes is still finished; the caller learns of it only here.
    return open;
}

void DesktopGame::Draw() {
    const glm::ivec2 size = m_window->DrawableSize();
    m_renderer->Render(*m_engine, size.x, size.y, Language());
}

bool DesktopGame::Screenshot(const std::string& file, std::string& error) {
    // After a swap the back buffer's contents are undefined in OpenGL, so the picture is drawn
    // again and read before any further swap.
    Draw();
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    m_window->ReadPixels(rgba, width, height);
    if (!dk::WritePng(file, width, height, rgba)) {
        error = "cannot write " + file;
        return false;
    }
    m_engine->log().Write("screenshot " + file + " " + std::to_string(width) + "x" + std::to_string(height));
    return true;
}

} // namespace app
