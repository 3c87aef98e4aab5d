#pragma once

#include "platform/render/WindowPlacement.h"

#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

struct SDL_Window;

namespace dk {

class Input;

struct WindowOptions {
    int width = 450;  // window points, portrait by default; scaled down to fit the display
    int height = 800; // window points
    // Where the window was last time (FitWindow): the display to open on and the corner to keep.
    std::optional<ScreenRect> lastPlacement;
    bool fullscreen = false;
    bool visible = true;
    bool vsync = true;
    std::string title = "Dunkavor";
};

// What the window reports besides the finger, which goes straight into the engine's input.
struct WindowEvents {
    std::function<void()> back;        // Esc or the Android back key
    std::function<void()> focusGained; // the window got the keyboard focus back
    std::function<void()> audioDevicesChanged; // an audio output appeared or disappeared
};

// An SDL2 window with an OpenGL 3.3 core context: resizable, HiDPI aware (drawable pixels may
// exceed window points), F11 toggles desktop fullscreen, vsync when the driver allows it. It opens
// with its frame inside the usable area of a display (FitWindow), whatever size was asked for.
//
// Touch input has one path: the mouse is turned into finger events by SDL
// (SDL_HINT_MOUSE_TOUCH_EVENTS on) and fingers are not turned into mouse events
// (SDL_HINT_TOUCH_MOUSE_EVENTS off); only finger events are read, so a touch is never delivered
// twice. The first finger down is the touch; others are ignored until it lifts.
class Window {
public:
    explicit Window(const WindowOptions& options); // throws std::runtime_error when SDL or GL fail
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles every pending event. With input set, the first finger goes into it as pixel positions
    // of the drawable with the origin at the bottom-left. Returns false once the window was closed.
    bool PumpEvents(Input* input, const WindowEvents& events);
    // Drawable size in pixels, re-read after every window event.
    glm::ivec2 DrawableSize() const { return m_drawable; }
    void Swap();
    void ToggleFullscreen();
    // The client area's last size and position while neither fullscreen nor maximised, in points:
    // what to open at next time.
    ScreenRect Placement() const { return m_placement; }
    // The frame drawn so far (the back buffer), RGBA, top row first.
    void ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;
    // Renderer and version strings of the GL driver.
    std::string GlDescription() const;

private:
    void RefreshDrawableSize();
    void FitToDisplay(const WindowOptions& options);
    void NotePlacement();
    glm::vec2 FingerPixel(float nx, float ny) const;

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    glm::ivec2 m_drawable{0};
    ScreenRect m_placement;
    bool m_fingerDown = false;
    long long m_fingerId = 0;
};

// Opens an http or https address in the desktop's browser; other schemes are refused (false).
bool OpenWebPage(const std::string& url);

// Writes RGBA pixels (top row first) as a PNG file; false when the file cannot be written.
bool WritePng(const std::string& file, int width, int height, const std::vector<uint8_t>& rgba);

} // namespace dk
