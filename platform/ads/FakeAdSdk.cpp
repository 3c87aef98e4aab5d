/*
 * Plays an ad SDK by storing calls and their callbacks, then running the callbacks when a test
 * asks. A load is logged in loadCalls and queued in m_pendingLoads; CompleteLoad takes it off the
 * queue, and Answer makes the ad and hands it to the loader. Banners and filled ads are also kept
 * in lists, so a test can still drive them after the game has dropped its pointers.
 */
#include "platform/ads/FakeAdSdk.h"

#include "platform/engine/Engine.h"

#include <algorithm>

namespace dk {

namespace {
bool IsEmpty(const AdRequest& request) {
    return request.keywords.empty() && request.extras.empty();
}
} // namespace

// --- initialisation ---------------------------------------------------------------------------

void FakeAdSdk::Initialize(InitializationDone onComplete) {
    ++initializeCalls;
    // Queued in both modes, so with initializeAtOnce the call below also answers earlier requests
    // that are still waiting.
    m_pendingInitialize.push_back(std::move(onComplete));
    if (initializeAtOnce)
        CompleteInitialize();
}

void FakeAdSdk::CompleteInitialize() {
    // Moved out before the loop, so a callback that calls Initialize again adds to the member list
    // and not to the one being walked. The clear makes the moved-from vector surely empty.
    std::vector<InitializationDone> pending = std::move(m_pendingInitialize);
    m_pendingInitialize.clear();
    for (InitializationDone& done : pending)
        if (done)
            done(adapters);
}

// --- banners ----------------------------------------------------------------------------------

std::shared_ptr<BannerView> FakeAdSdk::CreateBannerView(const std::string& unitId, AdSize size,
                                                        AdPosition position, BannerListener listener) {
    auto banner = std::make_shared<Banner>();
    banner->unitId = unitId;
    banner->size = size;
    banner->position = position;
    banner->listener = std::move(listener);
    // The list shares ownership with the caller, so the view lives on until both have let go.
    banners.push_back(banner);
    return banner;
}

FakeAdSdk::Banner* FakeAdSdk::LastBanner(const std::string& unitId) const {
    // Walks from the back, so a view recreated for the same unit hides the older one; destroyed
    // views count too.
    for (auto it = banners.rbegin(); it != banners.rend(); ++it)
        if ((*it)->unitId == unitId)
            return it->get();
    return nullptr;
}

void FakeAdSdk::Banner::LoadAd(const AdRequest& request) {
    // Only records the request; the listener hears of a result through ReportLoaded or
    // ReportLoadFailed.
    ++loadRequests;
    lastRequestWasEmpty = IsEmpty(request);
}
void FakeAdSdk::Banner::Show() {
    ++shows;
    visible = true;
}
void FakeAdSdk::Banner::Hide() {
    ++hides;
    visible = false;
}
void FakeAdSdk::Banner::Destroy() {
    destroyed = true;
    visible = false;
}
std::optional<Rect> FakeAdSdk::Banner::ScreenRect(const Screen& screen) const {
    // Both flags are needed, because a Show after Destroy sets visible again.
    if (!visible || destroyed)
        return std::nullopt;
    return AdScreenRect(screen, size, position);
}
void FakeAdSdk::Banner::ReportLoaded() {
    if (!destroyed && listener.onAdLoaded)
        listener.onAdLoaded();
}
void FakeAdSdk::Banner::ReportLoadFailed(const AdError& error) {
    if (!destroyed && listener.onAdLoadFailed)
        listener.onAdLoadFailed(error);
}
void FakeAdSdk::Banner::ReportOpened() {
    if (!destroyed && listener.onAdFullScreenContentOpened)
        listener.onAdFullScreenContentOpened();
}
void FakeAdSdk::Banner::ReportClosed() {
    if (!destroyed && listener.onAdFullScreenContentClosed)
        listener.onAdFullScreenContentClosed();
}
void FakeAdSdk::Banner::ReportPaid(const AdValue& value) {
    if (!destroyed && listener.onAdPaid)
        listener.onAdPaid(value);
}

// --- full-screen ads --------------------------------------------------------------------------

void FakeAdSdk::FullScreen::Show() {
    DoShow();
}

void FakeAdSdk::FullScreen::Show(std::function<void(const AdReward&)> onUserEarnedReward) {
    // Stored before DoShow, so a listener that runs during the show can already trigger
    // EarnReward.
    onReward = std::move(onUserEarnedReward);
    DoShow();
}

void FakeAdSdk::FullScreen::DoShow() {
    // Counted before the destroyed check, so a test also sees attempts to show a destroyed ad.
    ++showCalls;
    if (destroyed)
        return;
    // Set before any notification, so CanShowAd is already false inside the listeners. It stays
    // false after a Fail or Silence outcome as well.
    shown = true;
    switch (showOutcome) {
    case ShowOutcome::Open:
        if (listener.onAdFullScreenContentOpened)
            listener.onAdFullScreenContentOpened();
        // Checks destroyed again, so no impression follows when the opened listener destroys the
        // ad.
        ReportImpression();
        break;
    case ShowOutcome::Fail:
        ReportFailed(showError);
        break;
    case ShowOutcome::Silence:
        break;
    }
}

void FakeAdSdk::FullScreen::ReportClosed() {
    if (!destroyed && listener.onAdFullScreenContentClosed)
        listener.onAdFullScreenContentClosed();
}
void FakeAdSdk::FullScreen::ReportImpression() {
    if (!destroyed && listener.onAdImpressionRecorded)
        listener.onAdImpressionRecorded();
}
void FakeAdSdk::FullScreen::ReportPaid(const AdValue& value) {
    if (!destroyed && listener.onAdPaid)
        listener.onAdPaid(value);
}
void FakeAdSdk::FullScreen::ReportFailed(const AdError& error) {
    if (!destroyed && listener.onAdFullScreenContentFailed)
        listener.onAdFullScreenContentFailed(error);
}
void FakeAdSdk::FullScreen::EarnReward(const AdReward& reward) {
    // The handler is kept after the call, so each EarnReward runs it again.
    if (!destroyed && onReward)
        onReward(reward);
}

// --- loads ------------------------------------------------------------------------------------

void FakeAdSdk::LoadInterstitial(const std::string& unitId, const AdRequest& request,
                                 InterstitialLoaded onLoaded) {
    loadCalls.push_back({Format::Interstitial, unitId, IsEmpty(request)});
    // Only the callback slot of the load's own format is filled; Answer picks the slot by that
    // format.
    m_pendingLoads.push_back({Format::Interstitial, unitId, std::move(onLoaded), nullptr});
    // The answer goes to the oldest interstitial load waiting, which is this one when none was
    // queued earlier.
    if (autoAnswer)
        CompleteLoad(Format::Interstitial, *autoAnswer);
}

void FakeAdSdk::LoadRewarded(const std::string& unitId, const AdRequest& request, RewardedLoaded onLoaded) {
    loadCalls.push_back({Format::Rewarded, unitId, IsEmpty(request)});
    m_pendingLoads.push_back({Format::Rewarded, unitId, nullptr, std::move(onLoaded)});
    if (autoAnswer)
        CompleteLoad(Format::Rewarded, *autoAnswer);
}

int FakeAdSdk::LoadCount(Format format) const {
    return static_cast<int>(std::count_if(loadCalls.begin(), loadCalls.end(),
                                          [format](const LoadCall& c) { return c.format == format; }));
}

int FakeAdSdk::PendingLoads(Format format) const {
    return static_cast<int>(std::count_if(m_pendingLoads.begin(), m_pendingLoads.end(),
                                          [format](const PendingLoad& l) { return l.format == format; }));
}

std::shared_ptr<FakeAdSdk::FullScreen> FakeAdSdk::CompleteLoad(Format format, LoadAnswer answer) {
    // The deque holds both formats in the order asked, so the first match is the oldest of its
    // format.
    auto it = std::find_if(m_pendingLoads.begin(), m_pendingLoads.end(),
                           [format](const PendingLoad& l) { return l.format == format; });
    if (it == m_pendingLoads.end())
        return nullptr;
    // Taken out of the queue before its callback runs: a callback that starts another load changes
    // the deque, which would invalidate the iterator, and the answered load must not be found
    // again.
    PendingLoad load = std::move(*it);
    m_pendingLoads.erase(it);
    return Answer(load, answer);
}

// Filled() passes an ad and no error, Failed(error) a null ad and the error. With fill false and
// no error, the loader receives neither.
std::shared_ptr<FakeAdSdk::FullScreen> FakeAdSdk::Answer(PendingLoad& load, const LoadAnswer& answer) {
    std::shared_ptr<FullScreen> ad;
    if (answer.fill) {
        ad = std::make_shared<FullScreen>();
        ad->format = load.format;
        ad->unitId = load.unitId;
        // Listed before the callback, so LastAd already finds the ad while the loader runs.
        ads.push_back(ad);
    }
    if (load.format == Format::Interstitial) {
        if (load.onInterstitial)
            load.onInterstitial(ad, answer.error);
    } else if (load.onRewarded) {
        load.onRewarded(ad, answer.error);
    }
    return ad;
}

FakeAdSdk::FullScreen* FakeAdSdk::LastAd(Format format) const {
    // Searches from the newest ad back; loads that failed added nothing here, so they are passed
    // over.
    for (auto it = ads.rbegin(); it != ads.rend(); ++it)
        if ((*it)->format == format)
            return it->get();
    return nullptr;
}

std::shared_ptr<FakeAdSdk> InstallFakeAds(Engine& engine) {
    auto sdk = std::make_shared<FakeAdSdk>();
    // The engine and the caller share one instance, so what the test sets on the returned pointer
    // applies to the game's calls.
    InstallAdSdk(engine, sdk);
    return sdk;
}

} // namespace dk
