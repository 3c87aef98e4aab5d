/*
 * Computes where a banner lies in screen pixels, converts ad positions to and from text, and
 * registers the advertising SDK as an engine service. AdSdkOf falls back to house ads, so callers
 * get a reference even when nothing was installed before.
 */
#include "platform/ads/AdSdk.h"

#include "platform/ads/HouseAds.h"
#include "platform/engine/Engine.h"

#include <array>
#include <charconv>
#include <strings.h> // strcasecmp

namespace dk {

namespace {
// Indexed by the value of AdPosition, so the order must match the enum.
constexpr std::array<const char*, 7> kPositionNames = {"Top",        "Bottom",      "TopLeft", "TopRight",
                                                       "BottomLeft", "BottomRight", "Center"};
}

Rect AdScreenRect(const Screen& screen, AdSize size, AdPosition position) {
    constexpr float kPhoneWidthDp = 360.0f;
    const PixelRect frame = screen.Frame();
    // A frame 1080 pixels wide gives 3 pixels per dp, so a 320x50 banner takes 960x150 pixels.
    const float pixelsPerDp = frame.width / kPhoneWidthDp;
    const glm::vec2 extent =
        glm::vec2(static_cast<float>(size.width), static_cast<float>(size.height)) * pixelsPerDp;
    const glm::vec2 origin(frame.x, frame.y);
    const glm::vec2 span(frame.width, frame.height);
    glm::vec2 anchor{0.5f, 1.0f}; // fractions of the frame; the banner's own point at the same fractions
    switch (position) {
    case AdPosition::Top:
        anchor = {0.5f, 1.0f};
        break;
    case AdPosition::Bottom:
        anchor = {0.5f, 0.0f};
        break;
    case AdPosition::TopLeft:
        anchor = {0.0f, 1.0f};
        break;
    case AdPosition::TopRight:
        anchor = {1.0f, 1.0f};
        break;
    case AdPosition::BottomLeft:
        anchor = {0.0f, 0.0f};
        break;
    case AdPosition::BottomRight:
        anchor = {1.0f, 0.0f};
        break;
    case AdPosition::Center:
        anchor = {0.5f, 0.5f};
        break;
    }
    // Taking off the same fraction of the banner keeps it flush with the frame's edge. For Bottom,
    // that banner in a 1080 wide frame at x 0 starts at 540 - 480 = 60 and ends at 1020.
    const glm::vec2 min = origin + anchor * span - anchor * extent;
    return Rect{min, min + extent};
}

const char* ToString(AdPosition position) {
    const auto index = static_cast<size_t>(position);
    // A value outside the enum reads as "Top".
    return index < kPositionNames.size() ? kPositionNames[index] : "Top";
}

bool ParseAdPosition(const std::string& text, AdPosition& out) {
    for (size_t i = 0; i < kPositionNames.size(); ++i)
        if (strcasecmp(text.c_str(), kPositionNames[i]) == 0) {
            out = static_cast<AdPosition>(i);
            return true;
        }
    int number = -1;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, number);
    // The whole text must be a number from 0 to 6: "3" gives TopRight, while "3x" stops before the
    // end and is refused. On failure out keeps its old value.
    if (ec != std::errc() || ptr != end || text.empty() || number < 0 ||
        number >= static_cast<int>(kPositionNames.size()))
        return false;
    out = static_cast<AdPosition>(number);
    return true;
}

std::string AdError::ToString() const {
    return "Code: " + std::to_string(code) + ", Domain: " + domain + ", Message: " + message;
}

const char* ToString(AdapterStatus::State state) {
    return state == AdapterStatus::State::Ready ? "Ready" : "NotReady";
}

void InstallAdSdk(Engine& engine, std::shared_ptr<AdSdk> sdk) {
    engine.SetService<AdSdk>(std::move(sdk));
}

AdSdk& AdSdkOf(Engine& engine) {
    if (AdSdk* sdk = engine.Service<AdSdk>())
        return *sdk;
    return *InstallHouseAds(engine);
}

} // namespace dk
