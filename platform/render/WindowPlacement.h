#pragma once

#include <optional>
#include <string>
#include <vector>

namespace dk {

class Settings;

// A rectangle of the desktop in window points (SDL's screen coordinates), x and y its top-left.
struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ScreenRect&) const = default;
};

// Frame the window manager draws around the client area, in points.
struct WindowBorders {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
};

// What the window is asked to be: a client size and, when one is remembered, its top-left corner.
struct WindowRequest {
    int width = 450;                         // points; the default is the 9:16 portrait of a phone
    int height = 800;                        // points
    std::optional<ScreenRect> lastPlacement; // where it was when last closed (its size is not used)
};

// Where the window opens, with its frame wholly inside one display's usable area (the desktop less
// panels and docks). The display is the one that holds the centre of the last placement, else the
// first. A size that fits is kept; a larger one is scaled down to fit, keeping its shape (a 9:16
// request stays 9:16 to the nearest point). The last position is kept when the window fits there,
// else moved just enough to fit; without one the window is centred. Never smaller than 1 x 1.
ScreenRect FitWindow(const WindowRequest& request, const std::vector<ScreenRect>& usableAreas,
                     const WindowBorders& borders = {});

// The window's last placement, kept in the key-value settings between runs.
struct WindowPlacementSetting {
    static constexpr const char* kX = "window_x";
    static constexpr const char* kY = "window_y";
    static constexpr const char* kWidth = "window_width";
    static constexpr const char* kHeight = "window_height";

    // The stored placement; none when a value is missing, not a number or the size is not from 1 to
    // 16384 points.
    static std::optional<ScreenRect> Read(const Settings& settings);
    // Stores the placement (the caller saves the settings).
    static void Write(Settings& settings, const ScreenRect& placement);
};

} // namespace dk
