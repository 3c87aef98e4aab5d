#include "platform/render/WindowPlacement.h"

#include "platform/engine/Services.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace dk {

namespace {

constexpr int kMaxSide = 16384; // points; as the --screen flag allows

bool Holds(const ScreenRect& area, int x, int y) {
    return x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
}

// The display holding the centre of the last placement, else the first one.
ScreenRect ChosenArea(const WindowRequest& request, const std::vector<ScreenRect>& areas) {
    if (request.lastPlacement) {
        const ScreenRect& last = *request.lastPlacement;
        for (const ScreenRect& area : areas)
            if (Holds(area, last.x + last.width / 2, last.y + last.height / 2))
                return area;
    }
    return areas.front();
}

// The largest size of the request's shape within room, or the request itself when it fits.
void FitSize(int wantedW, int wantedH, int roomW, int roomH, int& width, int& height) {
    const int w = std::max(1, wantedW);
    const int h = std::max(1, wantedH);
    if (w <= roomW && h <= roomH) {
        width = w;
        height = h;
        return;
    }
    // Whichever side runs out first sets the scale; the other follows it, rounded to a point.
    if (static_cast<long long>(roomH) * w <= static_cast<long long>(roomW) * h) {
        height = roomH;
        width = static_cast<int>(std::lround(static_cast<double>(roomH) * w / h));
    } else {
        width = roomW;
        height = static_cast<int>(std::lround(static_cast<double>(roomW) * h / w));
    }
    width = std::clamp(width, 1, roomW);
    height = std::clamp(height, 1, roomH);
}

// The start of a span of `size` at `wanted` moved just enough to lie within [lo, lo + room).
int Inside(int wanted, int size, int lo, int room) {
    return std::clamp(wanted, lo, std::max(lo, lo + room - size));
}

} // namespace

ScreenRect FitWindow(const WindowRequest& request, const std::vector<ScreenRect>& usableAreas,
                     const WindowBorders& borders) {
    ScreenRect fitted{0, 0, std::max(1, request.width), std::max(1, request.height)};
    if (usableAreas.empty())
        return fitted; // no display known: the request as it stands, placed by the caller
    const ScreenRect area = ChosenArea(request, usableAreas);
    // The client area gets what the frame leaves of the usable area.
    const int roomW = std::max(1, area.width - borders.left - borders.right);
    const int roomH = std::max(1, area.height - borders.top - borders.bottom);
    FitSize(request.width, request.height, roomW, roomH, fitted.width, fitted.height);

    const int clientLeft = area.x + borders.left;
    const int clientTop = area.y + borders.top;
    if (request.lastPlacement) {
        fitted.x = Inside(request.lastPlacement->x, fitted.width, clientLeft, roomW);
        fitted.y = Inside(request.lastPlacement->y, fitted.height, clientTop, roomH);
    } else {
        fitted.x = clientLeft + (roomW - fitted.width) / 2;
        fitted.y = clientTop + (roomH - fitted.height) / 2;
    }
    return fitted;
}

std::optional<ScreenRect> WindowPlacementSetting::Read(const Settings& settings) {
    for (const char* key : {kX, kY, kWidth, kHeight})
        if (!settings.HasKey(key))
            return std::nullopt;
    const ScreenRect placement{settings.GetInt(kX, INT_MIN), settings.GetInt(kY, INT_MIN),
                               settings.GetInt(kWidth, 0), settings.GetInt(kHeight, 0)};
    const bool numbers = placement.x != INT_MIN && placement.y != INT_MIN;
    const bool sized = placement.width >= 1 && placement.width <= kMaxSide && placement.height >= 1 &&
                       placement.height <= kMaxSide;
    return numbers && sized ? std::optional<ScreenRect>(placement) : std::nullopt;
}

void WindowPlacementSetting::Write(Settings& settings, const ScreenRect& placement) {
    settings.SetInt(kX, placement.x);
    settings.SetInt(kY, placement.y);
    settings.SetInt(kWidth, placement.width);
    settings.SetInt(kHeight, placement.height);
}

} // namespace dk
