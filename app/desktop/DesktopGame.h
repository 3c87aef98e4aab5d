#pragma once

#include "app/core/Options.h"
#include "app/desktop/SaveNotice.h"

#include <memory>
#include <string>

namespace dk {
class DesktopHost;
class Engine;
class FontLibrary;
class Renderer;
class SdlMixerBackend;
class Settings;
class Window;
struct WindowEvents;
struct WindowOptions;
} // namespace dk

namespace app {

// The engine with the desktop's platform services around it: window, renderer, mixer, desktop host.
// One frame = window events, the engine frame at the drawable's size, drawing, buffer swap.
class DesktopGame {
public:
    // Throws std::runtime_error when no window or OpenGL context can be had, or the fonts are missing.
    explicit DesktopGame(const DesktopOptions& options);
    ~DesktopGame();
    DesktopGame(const DesktopGame&) = delete;
    DesktopGame& operator=(const DesktopGame&) = delete;

    dk::Engine& engine() { return *m_engine; }
    dk::Renderer& renderer() { return *m_renderer; }
    dk::Window& window() { return *m_window; }

    // Runs one frame of realDt seconds. With playerInput the window's finger drives the game's touch
    // (scripts leave it off so that only the script touches). Returns false once the window closed.
    bool Frame(float realDt, bool playerInput);
    // Stores the window's size and position in the settings, for the next start to open there.
    void RememberWindowPlacement();
    // The window a start opens: the --screen size, else the last one, else 450 x 800 points, fitted
    // to the display (and on the display it was last on).
    static dk::WindowOptions WindowOptionsFor(const DesktopOptions& options, const dk::Settings& settings);
    // Draws the current state again and writes it as a PNG.
    bool Screenshot(const std::string& file, std::string& error);
    // The language index the texts are drawn in: the game state's, else the --language flag, else 0.
    int Language() const;
    // Seconds the last frame spent in the engine (logic and physics) and in drawing up to the end of
    // the buffer swap (for benchmarks).
    double LastEngineSeconds() const { return m_engineSeconds; }
    double LastDrawSeconds() const { return m_drawSeconds; }

private:
    void Draw();
    dk::WindowEvents Events();

    DesktopOptions m_options;
    std::unique_ptr<dk::Engine> m_engine;
    std::unique_ptr<dk::Window> m_window;
    std::unique_ptr<dk::FontLibrary> m_fonts;
    std::unique_ptr<dk::Renderer> m_renderer;
    std::shared_ptr<dk::SdlMixerBackend> m_audio;
    std::shared_ptr<dk::DesktopHost> m_host;
    SaveNotice m_saveNotice;
    double m_engineSeconds = 0.0;
    double m_drawSeconds = 0.0;
};

} // namespace app
