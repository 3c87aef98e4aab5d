#pragma once

#include "dunkavor/BuildSettings.h"
#include "platform/ads/AdSdk.h"
#include "platform/ads/HouseAds.h"
#include "platform/engine/Behaviour.h"
#include "services/AdEvent.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace dk {
class Mailbox;
class OperationRegistry;
} // namespace dk

// The tracking-permission answer handed to the initialisation; it changes nothing.
enum ATTrackingManagerAuthorization {
    ATTrackingManagerAuthorizationStatusNotDetermined = 0,
    ATTrackingManagerAuthorizationStatusRestricted = 1,
    ATTrackingManagerAuthorizationStatusDenied = 2,
    ATTrackingManagerAuthorizationStatusAuthorized = 3,
};

// The advertising manager: one scene-surviving object that owns the four ads (top banner, middle
// banner, interstitial, rewarded video). It initialises the SDK, preloads the ads, shows and hides
// them on request, reloads the full-screen ads after each showing and turns a watched video into the
// diamond reward. Callers decide when an ad is shown; the manager never pauses the game.
//
// Every SDK notification is handed to the game thread through the engine's mailbox before it
// touches the game; the 25 events below are raised there, and only when they have a handler.
class PelvarManager : public dk::Behaviour {
public:
    // Unit identifiers: the build settings, or the desktop house ads where a setting is empty.
    static constexpr const char* PELVAR_BANNER_UNIT_ID =
        build_settings::kAdBannerId[0] ? build_settings::kAdBannerId : dk::house_ads::kBannerUnit;
    static constexpr const char* PELVAR_MIDDLE_UNIT_ID =
        build_settings::kAdMediumId[0] ? build_settings::kAdMediumId : dk::house_ads::kMediumUnit;
    static constexpr const char* PELVAR_INTER_UNIT_ID = build_settings::kAdInterstitialId[0]
                                                            ? build_settings::kAdInterstitialId
                                                            : dk::house_ads::kInterstitialUnit;
    static constexpr const char* PELVAR_REWARD_UNIT_ID =
        build_settings::kAdRewardId[0] ? build_settings::kAdRewardId : dk::house_ads::kRewardUnit;

    // An interstitial that was shown but reported neither opening nor failing within this many real
    // seconds counts as failed, so that the caller's continuation still runs.
    static constexpr float kInterstitialAnswerSeconds = 5.0f;

private:
    std::shared_ptr<dk::BannerView> _bannerView;
    dk::AdSize _bannerSize = dk::AdSize::Banner();
    dk::AdPosition _bannerAdPosition = dk::AdPosition::Top;
    std::string _bannerPelvarUnitId;

public:
    AdEvent<> OnBannerAdLoaded;
    AdEvent<const dk::AdError&> OnBannerAdLoadFailed;
    AdEvent<> OnBannerAdFullScreenContentOpened;
    AdEvent<> OnBannerAdFullScreenContentClosed;
    AdEvent<const dk::AdValue&> OnBannerAdPaid;

private:
    std::shared_ptr<dk::BannerView> _mediumView;
    dk::AdSize _mediumSize = dk::AdSize::MediumRectangle();
    dk::AdPosition _mediumAdPosition = dk::AdPosition::Top;
    std::string _mediumPelvarUnitId;
    int _requestCount = 0; // load requests made by a show since the middle banner was created (0 or 1)

public:
    AdEvent<> OnMediumAdLoaded;
    AdEvent<const dk::AdError&> OnMediumAdLoadFailed;
    AdEvent<> OnMediumAdFullScreenContentOpened;
    AdEvent<> OnMediumAdFullScreenContentClosed;
    AdEvent<const dk::AdValue&> OnMediumAdPaid;

private:
    std::shared_ptr<dk::InterstitialAd> _fullView;
    std::string _interPelvarUnitId;

public:
    AdEvent<> OnInterAdFullScreenContentOpened;
    // The close continuation: ShowInterstitial puts its callback here, replacing what was there.
    AdEvent<> OnInterAdFullScreenContentClosed;
    AdEvent<> OnInterAdLoaded;
    AdEvent<> OnInterAdImpressionRecorded;
    AdEvent<const dk::AdValue&> OnInterAdPaid;
    AdEvent<const dk::AdError&> OnInterAdFullScreenContentFailed;
    AdEvent<const dk::AdError&> OnInterAdLoadFailed;

private:
    std::shared_ptr<dk::RewardedAd> _rewardedAd;
    std::string _rewardPelvarUnitId;

public:
    AdEvent<> OnRewardAdLoaded;
    AdEvent<const dk::AdError&> OnRewardAdLoadFailed;
    AdEvent<> OnRewardAdFullScreenContentOpened;
    AdEvent<> OnRewardAdFullScreenContentClosed;
    AdEvent<> OnRewardAdImpressionRecorded;
    AdEvent<const dk::AdReward&> OnRewardAdUserEarnedReward;
    AdEvent<const dk::AdValue&> OnRewardAdPaid;
    AdEvent<const dk::AdError&> OnRewardAdFullScreenContentFailed;

    PelvarManager();
    ~PelvarManager() override;

    // The manager: the registered one, else one found among the loaded objects, else a new object
    // "PelvarManager" carrying one.
    static PelvarManager* Instance();

    // A second manager destroys its own object; the first one registers and survives scene loads.
    void Created() override;
    void Destroyed() override;

    // Sets up the four ads and starts the SDK; when it reports back, the banners are created (loaded
    // hidden) and an interstitial and a rewarded video are loaded.
    void InitPelvar();

    // The current ads, or null.
    dk::BannerView* bannerView() const { return _bannerView.get(); }
    dk::BannerView* mediumView() const { return _mediumView.get(); }
    dk::InterstitialAd* fullView() const { return _fullView.get(); }
    dk::RewardedAd* rewardedAd() const { return _rewardedAd.get(); }

    void BannerView(bool isVisible);
    // The first showing after the middle banner was created requests one more ad.
    void MediumView(bool isVisible);
    // Shows the interstitial and runs callback when it closes (or fails to show); when none can be
    // shown, runs callback at once, starts a load and returns false.
    bool ShowInterstitial(std::function<void()> callback);
    void AllView(bool isbBannerVisible, bool isMediumVisible, bool isInterstitialVisible);
    bool IsRewardReady() const;
    // Shows the rewarded video; a watched one pays through hNetworkMessage.RewardAdOnRewarded.
    bool ShowRewardAd();

    // Replace the set-up of one ad (an existing banner view is destroyed); the ad is created or loaded
    // the next time the manager does so.
    void SetBannerInfo(dk::AdPosition position, const std::string& unitId);
    void SetMediumInfo(dk::AdPosition position, const std::string& unitId);
    void SetInterstitialInfo(const std::string& unitId);
    void SetRewardAdInfo(const std::string& unitId);

    // Destroys the top banner, the middle banner and the interstitial, where present.
    void Destroy();

    // A tracking-permission answer from the host: parsed as a decimal status and ignored.
    void callbackIDFA(const std::string& data);

private:
    friend void RegisterAdSoundOperations(dk::OperationRegistry& registry);

    // Log lines: "PelvarManager - " + message.
    void Log(const std::string& message) const;
    // Wraps an SDK callback so that it runs on the game thread, and only while this manager lives.
    template <class... Args>
    std::function<void(Args...)> OnGameThread(std::type_identity_t<std::function<void(Args...)>> work);

    void InitializationDone(const std::vector<dk::AdapterStatus>& statuses);
    void CreateBannerView();
    void CreateMediumView();
    std::shared_ptr<dk::BannerView> CreateBanner(const std::string& unitId, dk::AdSize size,
                                                 dk::AdPosition position, AdEvent<>& loaded,
                                                 AdEvent<const dk::AdError&>& loadFailed, AdEvent<>& opened,
                                                 AdEvent<>& closed, AdEvent<const dk::AdValue&>& paid);
    void LoadInterstitial();
    void InterstitialLoaded(std::shared_ptr<dk::InterstitialAd> ad, const std::optional<dk::AdError>& error);
    void PresentInterstitial();
    void InterstitialOpened();
    void InterstitialClosed();
    void InterstitialShowFailed(const dk::AdError* error);
    void FinishInterstitial();
    void LoadRewardedAd();
    void RewardedLoaded(std::shared_ptr<dk::RewardedAd> ad, const std::optional<dk::AdError>& error);
    void RewardEarned(const dk::AdReward& reward);
    void RewardedClosed();
    void RewardedShowFailed(const dk::AdError& error);

    // One-text forms for the registry (buttons, console, host): ShowInterstitial and ShowRewardAd
    // without their answer, "banner|medium|interstitial" for AllView, "position|unit" for the infos.
    void ShowInterstitialOp();
    void ShowRewardAdOp();
    void AllViewArgs(const std::string& args);
    void SetBannerInfoArgs(const std::string& args);
    void SetMediumInfoArgs(const std::string& args);

    // Set while this manager lives; work it posted to the mailbox checks it before running.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    bool m_interShowing = false;  // an interstitial was shown and its continuation has not run yet
    bool m_interAnswered = false; // the shown interstitial reported that it opened
};
