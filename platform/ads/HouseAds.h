#pragma once

#include "platform/ads/AdSdk.h"
#include "platform/engine/Behaviour.h"

#include <cstdint>
#include <memory>
#include <random>

namespace dk {

class Engine;
class OperationRegistry;
struct HouseAdContext;

// Unit identifiers for builds without the publisher's units. The house SDK serves every unit alike;
// these only give the game non-empty identifiers to ask for.
namespace house_ads {
inline constexpr const char* kBannerUnit = "house/banner";
inline constexpr const char* kMediumUnit = "house/medium";
inline constexpr const char* kInterstitialUnit = "house/interstitial";
inline constexpr const char* kRewardUnit = "house/rewarded";
} // namespace house_ads

struct HouseAdSettings {
    float fillRate = 1.0f; // 0..1: share of load requests answered with an ad, the rest get "No fill."
    float loadDelaySeconds = 0.5f; // real seconds from a load request (or initialisation) to its answer
    float rewardSeconds = 5.0f;    // real seconds a rewarded video plays before it pays
    uint32_t seed = 1;             // of the fill draws, so that a run can be repeated
};

// The desktop's advertising SDK: ads of our own, drawn as UI on a canvas above every other one
// ("HouseAds", sort order kCanvasOrder) that survives scene loads. A banner is a coloured strip
// with a line of text, the medium rectangle a card; an interstitial covers the screen until its
// close button "HouseAdClose" is clicked; a rewarded video counts down rewardSeconds in
// "HouseAdCountdown", pays, and can be closed early without paying.
//
// Everything runs on the game thread, on real (unscaled) time, so ads go on while the game is paused.
// Answers are never given inside the call that asked for them: loads and initialisation answer after
// loadDelaySeconds, at the earliest in the next frame.
class HouseAdSdk : public AdSdk {
public:
    static constexpr int kCanvasOrder = 1000;

    explicit HouseAdSdk(Engine& engine, HouseAdSettings settings = {});
    ~HouseAdSdk() override;

    void Initialize(InitializationDone onComplete) override;
    std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size, AdPosition position,
                                                 BannerListener listener) override;
    void LoadInterstitial(const std::string& unitId, const AdRequest& request,
                          InterstitialLoaded onLoaded) override;
    void LoadRewarded(const std::string& unitId, const AdRequest& request, RewardedLoaded onLoaded) override;

    HouseAdSettings& settings();

private:
    std::shared_ptr<HouseAdContext> m_context;
};

// Installs house ads with the given settings as the engine's advertising SDK.
std::shared_ptr<HouseAdSdk> InstallHouseAds(Engine& engine, HouseAdSettings settings = {});

// The settings by name, for console scripts ("call HouseAdControls SetFillRate 0.25"). It sits on
// "HouseAds" from the first use of the ads on (the start-up's initialisation). A text that is no
// number changes nothing; values are clamped to their range. Changes apply to the next load.
class HouseAdControls : public Behaviour {
public:
    void SetFillRate(const std::string& rate);         // 0..1
    void SetLoadDelay(const std::string& seconds);     // >= 0
    void SetRewardSeconds(const std::string& seconds); // >= 0

private:
    friend struct HouseAdContext;
    std::shared_ptr<HouseAdContext> m_context;
};

// Registers the operations of "HouseAdControls".
void RegisterHouseAdOperations(OperationRegistry& registry);

} // namespace dk
