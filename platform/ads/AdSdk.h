#pragma once

#include "platform/engine/Services.h"
#include "platform/ui/Rect.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dk {

class Engine;

// The advertising SDK as the game sees it: initialisation, banner views, interstitials and rewarded
// videos. Every call is made on the game thread. Every callback (listeners, load results, rewards,
// initialisation) may arrive on any thread, the SDK's own included; receivers hand them on to the
// game thread (Engine::mailbox) before touching the game.
//
// Implementations: HouseAdSdk (the desktop's ads of our own, drawn as UI) and FakeAdSdk (tests).

// Size of an ad in density-independent pixels.
struct AdSize {
    int width = 320;
    int height = 50;
    static constexpr AdSize Banner() { return {320, 50}; }
    static constexpr AdSize MediumRectangle() { return {300, 250}; }
    bool operator==(const AdSize&) const = default;
};

// Where a banner view sits on the screen.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
const char* ToString(AdPosition position);
// "Top", "top" or the number of the value; false on anything else.
bool ParseAdPosition(const std::string& text, AdPosition& out);

// The pixels a banner of the size takes at the position: inside the screen's frame, a phone's 360 dp
// across the frame's width.
Rect AdScreenRect(const Screen& screen, AdSize size, AdPosition position);

// Targeting of a load request. The game always sends an empty one.
struct AdRequest {
    std::vector<std::string> keywords;
    std::map<std::string, std::string> extras;
};

// Why a load or a show failed.
struct AdError {
    int code = 0;
    std::string domain;
    std::string message;
    // "Code: 3, Domain: house, Message: No fill."
    std::string ToString() const;
};

// Money an impression earned, as paid notifications report it.
struct AdValue {
    enum class Precision { Unknown, Estimated, PublisherProvided, Precise };
    int64_t valueMicros = 0; // millionths of the currency unit
    std::string currencyCode;
    Precision precision = Precision::Unknown;
};

// What the platform says a watched rewarded video is worth. The game pays its own fixed amount.
struct AdReward {
    std::string type;
    double amount = 0.0;
};

// Initialisation state of one mediation adapter.
struct AdapterStatus {
    enum class State { NotReady, Ready };
    std::string name;
    std::string description;
    int latency = 0; // milliseconds the adapter took to start
    State state = State::NotReady;
};
const char* ToString(AdapterStatus::State state);

// Notifications of a banner view.
struct BannerListener {
    std::function<void()> onAdLoaded;
    std::function<void(const AdError&)> onAdLoadFailed;
    std::function<void()> onAdFullScreenContentOpened; // the player opened the ad's page
    std::function<void()> onAdFullScreenContentClosed;
    std::function<void(const AdValue&)> onAdPaid;
};

// A banner on the screen. A new view is hidden until Show(); it shows its ad once one has loaded.
class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Removes the view for good; nothing is reported afterwards.
    virtual void Destroy() = 0;
    // Where the view sits on the screen while it is asked to show, whether or not its ad has arrived
    // (layouts keep their controls out of it from the start); nothing while hidden or destroyed.
    virtual std::optional<Rect> ScreenRect(const Screen& screen) const = 0;
};

// Notifications of a full-screen ad (interstitial or rewarded video).
struct FullScreenListener {
    std::function<void()> onAdFullScreenContentOpened;
    std::function<void()> onAdFullScreenContentClosed;
    std::function<void(const AdError&)> onAdFullScreenContentFailed; // Show() could not show it
    std::function<void()> onAdImpressionRecorded;
    std::function<void(const AdValue&)> onAdPaid;
};

// A loaded full-screen ad. It can be shown once; set the listener before showing it.
class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;
    virtual void SetListener(FullScreenListener listener) = 0;
    // Loaded, not shown yet, not expired or destroyed.
    virtual bool CanShowAd() const = 0;
    // Removes the ad for good; nothing is reported afterwards.
    virtual void Destroy() = 0;
};

class InterstitialAd : public FullScreenAd {
public:
    virtual void Show() = 0;
};

class RewardedAd : public FullScreenAd {
public:
    // onUserEarnedReward runs when the player has watched enough to earn the reward (before the close).
    virtual void Show(std::function<void(const AdReward&)> onUserEarnedReward) = 0;
};

class AdSdk {
public:
    using InitializationDone = std::function<void(const std::vector<AdapterStatus>&)>;
    // Exactly one of ad and error is set, or neither (no ad and no reason).
    using InterstitialLoaded =
        std::function<void(std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error)>;
    using RewardedLoaded = std::function<void(std::shared_ptr<RewardedAd> ad, std::optional<AdError> error)>;

    virtual ~AdSdk() = default;

    // Starts the SDK; onComplete reports each mediation adapter's state.
    virtual void Initialize(InitializationDone onComplete) = 0;
    virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size,
                                                         AdPosition position, BannerListener listener) = 0;
    virtual void LoadInterstitial(const std::string& unitId, const AdRequest& request,
                                  InterstitialLoaded onLoaded) = 0;
    virtual void LoadRewarded(const std::string& unitId, const AdRequest& request,
                              RewardedLoaded onLoaded) = 0;
};

// Installs the engine's advertising SDK.
void InstallAdSdk(Engine& engine, std::shared_ptr<AdSdk> sdk);
// The engine's advertising SDK; when none was installed, house ads with their default settings are
// installed on first use.
AdSdk& AdSdkOf(Engine& engine);

} // namespace dk
