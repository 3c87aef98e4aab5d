/*
 * Opens the SDL window, owns its GL context and turns SDL events into engine input and callbacks.
 * The constructor goes from hints to SDL start, GL attributes, window, frame correction and
 * context, an order SDL depends on. After that PumpEvents runs repeatedly: it keeps the drawable
 * size and the remembered placement current and follows a single finger through m_fingerDown and
 * m_fingerId. Finger positions are scaled by the drawable size, so that size has to be fresh
 * before they are converted. ReadPixels belongs between drawing and Swap, since the back buffer's
 * content is undefined after a swap.
 */
#include "platform/render/Window.h"

#include "platform/input/Input.h"
#include "platform/render/Gl.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <stdexcept>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace dk {

namespace {
// A finger is one finger of one touch device (the mouse counts as a device of its own).
long long FingerKey(const SDL_TouchFingerEvent& finger) {
    // The device id is mixed in so that equal finger numbers on two devices differ: finger 1 gives
    // 1 ^ 512 = 513 on device 2 and 1 ^ 768 = 769 on device 3.
    return static_cast<long long>(finger.fingerId) ^ (static_cast<long long>(finger.touchId) << 8);
}

// The usable area of every display (the desktop less panels and docks), the primary one first.
std::vector<ScreenRect> UsableAreas() {
    std::vector<ScreenRect> areas;
    const int displays = SDL_GetNumVideoDisplays();
    // SDL reports an error as a negative count, which skips the loop and leaves the list empty;
    // callers must cope with no areas.
    for (int i = 0; i < displays; ++i) {
        SDL_Rect r{};
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0)
            areas.push_back({r.x, r.y, r.w, r.h});
    }
    return areas;
}

// Both fits start from the options through this, so the second one scales the size asked for and
// not the already rounded result of the first.
WindowRequest RequestOf(const WindowOptions& options) {
    WindowRequest request;
    request.width = options.width;
    request.height = options.height;
    request.lastPlacement = options.lastPlacement;
    return request;
}
} // namespace

Window::Window(const WindowOptions& options) {
    // One touch path: the mouse becomes finger events, fingers never become mouse events.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // With the back button trapped it arrives as the key SDL_SCANCODE_AC_BACK, which PumpEvents
    // hands to events.back, instead of leaving the app.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("SDL video does not start: ") + SDL_GetError());
    // The GL attributes must be set before SDL_CreateWindow, because the window's pixel format is
    // chosen from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    if (options.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // The frame is not known before the window exists: the first fit gives the client area the whole
    // usable area, FitToDisplay corrects it once the frame can be read.
    const std::vector<ScreenRect> areas = UsableAreas();
    const ScreenRect fitted = FitWindow(RequestOf(options), areas);
    // Without a known display FitWindow leaves the corner at 0, 0, so SDL is asked to centre the
    // window instead.
    const int x = areas.empty() ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : fitted.x;
    const int y = areas.empty() ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : fitted.y;
    m_window = SDL_CreateWindow(options.title.c_str(), x, y, fitted.width, fitted.height, flags);
    if (!m_window)
        throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    // Gives Placement() a value even when the window opens fullscreen, where NotePlacement returns
    // without reading anything.
    m_placement = fitted;
    FitToDisplay(options);
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context) {
        // The message is copied first because destroying the window may replace SDL's error text.
        // The window has to go here: a constructor that throws gets no destructor call.
        const std::string error = SDL_GetError();
        SDL_DestroyWindow(m_window);
        throw std::runtime_error("no OpenGL 3.3 core context: " + error);
    }
    SDL_GL_MakeCurrent(m_window, m_context);
    // Adaptive vsync first, then plain vsync; a driver that has neither runs unthrottled.
    if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0)
        SDL_GL_SetSwapInterval(1);
    // Set explicitly, so that no vsync does not depend on the driver's default interval.
    if (!options.vsync)
        SDL_GL_SetSwapInterval(0);
    // In points, with the 9:16 shape of the default size: 90 / 160 = 450 / 800.
    SDL_SetWindowMinimumSize(m_window, 90, 160);
    RefreshDrawableSize();
}

Window::~Window() {
    if (m_context)
        SDL_GL_DeleteContext(m_context);
    if (m_window)
        SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Repeats the fit with the real frame. A 450 x 800 request on a 1200 x 760 area first becomes 428
// x 760; with a title bar of 30 and no other border the room is 730 high and the client area
// shrinks to 411 x 730.
void Window::FitToDisplay(const WindowOptions& options) {
    WindowBorders borders;
    // The call fails where the platform cannot tell the borders, and the OR is zero only when all
    // four are zero. In both cases the first fit stands.
    if (SDL_GetWindowBordersSize(m_window, &borders.top, &borders.left, &borders.bottom, &borders.right) ==
            0 &&
        (borders.top | borders.left | borders.bottom | borders.right) != 0) {
        const ScreenRect fitted = FitWindow(RequestOf(options), UsableAreas(), borders);
        SDL_SetWindowSize(m_window, fitted.width, fitted.height);
        SDL_SetWindowPosition(m_window, fitted.x, fitted.y);
    }
    NotePlacement();
}

void Window::NotePlacement() {
    const Uint32 flags = SDL_GetWindowFlags(m_window);
    // In these states position and size are not those to reopen with, so the last normal ones are
    // kept.
    if (flags &
        (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED))
        return;
    SDL_GetWindowPosition(m_window, &m_placement.x, &m_placement.y);
    SDL_GetWindowSize(m_window, &m_placement.width, &m_placement.height);
}

void Window::RefreshDrawableSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_window, &w, &h);
    // At least 1 x 1, even when SDL reports a zero side, so users of the size may divide by it.
    m_drawable = {std::max(1, w), std::max(1, h)};
}

// Scales to drawable pixels and flips y, as SDL counts from the top: (0.25, 0.25) on a 900 x 1600
// drawable gives (225, 1200).
glm::vec2 Window::FingerPixel(float nx, float ny) const {
    // SDL's finger coordinates are fractions of the window and are not clamped.
    const float x = std::clamp(nx, 0.0f, 1.0f) * static_cast<float>(m_drawable.x);
    const float y = (1.0f - std::clamp(ny, 0.0f, 1.0f)) * static_cast<float>(m_drawable.y);
    return {x, y};
}

// Empties the queue even after SDL_QUIT, so events behind it are still handled; the result stays
// false for that call. A null input drops text, editing keys and touches, while window events and
// the callbacks still work.
bool Window::PumpEvents(Input* input, const WindowEvents& events) {
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: open = false; break;
        case SDL_WINDOWEVENT:
            // Done for every window event, not just resizes, so finger events later in the queue
            // are scaled by the current size.
            RefreshDrawableSize();
            if (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                NotePlacement();
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && events.focusGained)
                events.focusGained();
            // The lift may never reach a window without focus. The touch is cancelled where it
            // last was, and clearing the flag makes a late lift go unnoticed and lets the next
            // finger down start afresh.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && m_fingerDown && input) {
                input->SetTouch(TouchPhase::Canceled, input->GetTouch(0).position);
                m_fingerDown = false;
            }
            break;
        case SDL_TEXTINPUT:
            if (input)
                input->TypeText(e.text.text);
            break;
        case SDL_KEYDOWN:
            // The editing keys of a text entry repeat while held; the others act once.
            if (input && e.key.keysym.scancode == SDL_SCANCODE_BACKSPACE) {
                input->PressKey(KeyboardEvent::Kind::Backspace);
                break;
            }
            if (e.key.repeat)
                break;
            if (input && (e.key.keysym.scancode == SDL_SCANCODE_RETURN ||
                          e.key.keysym.scancode == SDL_SCANCODE_KP_ENTER)) {
                input->PressKey(KeyboardEvent::Kind::Enter);
            } else if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE ||
                       e.key.keysym.scancode == SDL_SCANCODE_AC_BACK) {
                if (events.back)
                    events.back();
            } else if (e.key.keysym.scancode == SDL_SCANCODE_F11) {
                ToggleFullscreen();
            }
            break;
        case SDL_FINGERDOWN:
            // The first finger claims the touch. A second one is dropped here, and its moves and
            // lift fail the key comparison below; it is not taken over when the first lifts, but
            // has to come down again.
            if (input && !m_fingerDown) {
                m_fingerDown = true;
                m_fingerId = FingerKey(e.tfinger);
                input->SetFingerDown(FingerPixel(e.tfinger.x, e.tfinger.y));
            }
            break;
        case SDL_FINGERMOTION:
            if (input && m_fingerDown &&
                m_fingerId == FingerKey(e.tfinger))
                input->SetFingerDown(FingerPixel(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            if (input && m_fingerDown &&
                m_fingerId == FingerKey(e.tfinger)) {
                m_fingerDown = false;
                input->SetFingerUp(FingerPixel(e.tfinger.x, e.tfinger.y));
            }
            break;
        case SDL_AUDIODEVICEADDED:
        case SDL_AUDIODEVICEREMOVED:
            // Recording devices are skipped. The callback is the same for added and removed, so it
            // is not told which happened.
            if (!e.adevice.iscapture && events.audioDevicesChanged)
                events.audioDevicesChanged();
            break;
        default: break;
        }
    }
    return open;
}

void Window::Swap() { SDL_GL_SwapWindow(m_window); }

void Window::ToggleFullscreen() {
    // SDL's desktop fullscreen flag contains the plain fullscreen bit, so the test holds for
    // either kind.
    const bool full = (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(m_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    // Re-read at once, so DrawableSize is up to date before the next PumpEvents.
    RefreshDrawableSize();
}

// Needs the window's context to be current. The size comes from m_drawable, and both vectors hold
// width * height * 4 bytes.
void Window::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
    width = m_drawable.x;
    height = m_drawable.y;
    std::vector<uint8_t> bottomUp(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // The pack alignment and the read buffer are context state and stay set after the call.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    rgba.resize(bottomUp.size());
    const size_t stride = static_cast<size_t>(width) * 4;
    // GL delivers the bottom row first, so rows are copied in reverse: with a height of 3, output
    // row 0 comes from row 2 and row 2 from row 0.
    for (int y = 0; y < height; ++y)
        std::copy_n(bottomUp.data() + static_cast<size_t>(height - 1 - y) * stride, stride,
                    rgba.data() + static_cast<size_t>(y) * stride);
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255; // the window is opaque whatever the blending left in alpha
}

std::string Window::GlDescription() const {
    // glGetString gives null on an error, which is shown as "?" because a std::string must not be
    // built from null.
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(renderer ? renderer : "?") + " / " + (version ? version : "?");
}

bool OpenWebPage(const std::string& url) {
    // Only web pages: an address from outside must not start a local program or open a file.
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0)
        return false;
    return SDL_OpenURL(url.c_str()) == 0;
}

bool WritePng(const std::string& file, int width, int height, const std::vector<uint8_t>& rgba) {
    // The product is formed in size_t so that it cannot overflow int. A longer buffer is accepted
    // and its surplus ignored.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return false;
    return stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

} // namespace dk
