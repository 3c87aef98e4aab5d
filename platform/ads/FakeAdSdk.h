#pragma once

#include "platform/ads/AdSdk.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dk {

// An advertising SDK for tests: it records every call and answers only when told to. Loads wait
// until CompleteLoad (or are answered at once with autoAnswer); initialisation waits for
// CompleteInitialize unless initializeAtOnce; the views and ads it made report their notifications
// on demand. Its answers run on the thread that calls the control method, so a test can play an SDK
// that reports from its own thread.
class FakeAdSdk : public AdSdk {
public:
    enum class Format { Interstitial, Rewarded };

    // --- initialisation ----------------------------------------------------------------------------
    std::vector<AdapterStatus> adapters{
        {"FakeAdapter", "fake mediation adapter", 12, AdapterStatus::State::Ready}};
    bool initializeAtOnce = true;
    int initializeCalls = 0;
    // Answers every initialisation asked for and not answered yet.
    void CompleteInitialize();

    // --- banner views -------------------------------------------------------------------------------
    class Banner : public BannerView {
    public:
        std::string unitId;
        AdSize size;
        AdPosition position = AdPosition::Top;
        BannerListener listener;
        int loadRequests = 0;
        int shows = 0;
        int hides = 0;
        bool visible = false;
        bool destroyed = false;

        void LoadAd(const AdRequest& request) override;
        void Show() override;
        void Hide() override;
        void Destroy() override;
        std::optional<Rect> ScreenRect(const Screen& screen) const override;

        // Notifications, as the SDK would send them (ignored once destroyed).
        void ReportLoaded();
        void ReportLoadFailed(const AdError& error);
        void ReportOpened();
        void ReportClosed();
        void ReportPaid(const AdValue& value);

        bool lastRequestWasEmpty = true;
    };
    // Every banner view made, in order.
    std::vector<std::shared_ptr<Banner>> banners;
    // The newest view for the unit, or null.
    Banner* LastBanner(const std::string& unitId) const;

    // --- full-screen ads ----------------------------------------------------------------------------
    // What Show() does.
    enum class ShowOutcome {
        Open,    // reports opened and an impression; the test closes it with ReportClosed
        Fail,    // reports show-failed with showError
        Silence, // reports nothing at all
    };
    class FullScreen : public InterstitialAd, public RewardedAd {
    public:
        Format format = Format::Interstitial;
        std::string unitId;
        FullScreenListener listener;
        bool canShow = true; // what CanShowAd answers until the ad is shown
        ShowOutcome showOutcome = ShowOutcome::Open;
        AdError showError{0, "fake", "Ad failed to show."};
        int showCalls = 0;
        bool shown = false;
        bool destroyed = false;
        std::function<void(const AdReward&)> onReward; // the handler of the last rewarded show

        void SetListener(FullScreenListener l) override { listener = std::move(l); }
        bool CanShowAd() const override { return canShow && !shown && !destroyed; }
        void Destroy() override { destroyed = true; }
        void Show() override;
        void Show(std::function<void(const AdReward&)> onUserEarnedReward) override;

        void ReportClosed();
        void ReportImpression();
        void ReportPaid(const AdValue& value);
        void ReportFailed(const AdError& error);
        // Rewarded videos: the player has earned the reward.
        void EarnReward(const AdReward& reward);

    private:
        void DoShow();
    };

    // Answer for loads: fill (an ad) or an error; with none and no error, "no ad and no reason".
    struct LoadAnswer {
        bool fill = true;
        std::optional<AdError> error;
        static LoadAnswer Filled() { return {}; }
        static LoadAnswer Failed(AdError error) { return {false, std::move(error)}; }
    };
    std::optional<LoadAnswer> autoAnswer; // set: every load is answered inside the load call

    struct LoadCall {
        Format format = Format::Interstitial;
        std::string unitId;
        bool emptyRequest = true;
    };
    std::vector<LoadCall> loadCalls; // every load asked for, in order
    int LoadCount(Format format) const;
    int PendingLoads(Format format) const;
    // Answers the oldest pending load of the format; returns the ad it made (null for a failure, or
    // when no load was pending).
    std::shared_ptr<FullScreen> CompleteLoad(Format format, LoadAnswer answer = LoadAnswer::Filled());
    // Every ad that a load delivered, in order.
    std::vector<std::shared_ptr<FullScreen>> ads;
    FullScreen* LastAd(Format format) const;

    // --- AdSdk ----------------------------------------------------------------------------------
    void Initialize(InitializationDone onComplete) override;
    std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size, AdPosition position,
                                                 BannerListener listener) override;
    void LoadInterstitial(const std::string& unitId, const AdRequest& request,
                          InterstitialLoaded onLoaded) override;
    void LoadRewarded(const std::string& unitId, const AdRequest& request, RewardedLoaded onLoaded) override;

private:
    struct PendingLoad {
        Format format;
        std::string unitId;
        InterstitialLoaded onInterstitial;
        RewardedLoaded onRewarded;
    };
    std::shared_ptr<FullScreen> Answer(PendingLoad& load, const LoadAnswer& answer);

    std::vector<InitializationDone> m_pendingInitialize;
    std::deque<PendingLoad> m_pendingLoads;
};

// Installs a fresh FakeAdSdk as the engine's advertising SDK and returns it.
std::shared_ptr<FakeAdSdk> InstallFakeAds(Engine& engine);

} // namespace dk
