/*
 * Loads, shows and replaces the game's two banners, its interstitial and its rewarded video, and
 * passes their SDK reports on as events. InitPelvar stores the unit ids and starts the SDK;
 * InitializationDone then creates the banners and loads the two full-screen ads. Reports travel
 * through OnGameThread, which posts them to the mailbox and drops them once m_alive is false. A
 * full-screen ad is loaded, held, shown and, after it closes or fails, loaded again. For the
 * interstitial, m_interShowing, m_interAnswered and a timed sequence together decide when a
 * showing is over and its stored continuation runs.
 */
#include "services/PelvarManager.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Services.h"
#include "services/BarFields.h"
#include "state/hDataManager.h"
#include "versus/hNetworkMessage.h"

#include <charconv>
#include <tuple>
#include <type_traits>
#include <vector>

namespace {

constexpr const char* kClassName = "PelvarManager";
constexpr const char* kAnswerCheck = "interstitialAnswerCheck"; // sequence name

// The request the game sends with every load: no keywords, no extras.
const dk::AdRequest kEmptyRequest{};

// Returns false and leaves out untouched for other spellings, such as "TRUE" or an empty text, so
// the caller can tell a bad flag from a false one.
bool ParseFlag(const std::string& text, bool& out) {
    if (text == "true" || text == "True" || text == "1")
        out = true;
    else if (text == "false" || text == "False" || text == "0")
        out = false;
    else
        return false;
    return true;
}

// Empty when there is no error, since a load can also fail by delivering a null ad without one.
std::string ErrorText(const std::optional<dk::AdError>& error) {
    return error ? error->message : std::string();
}

// Sequences of the manager wait on real time: a full-screen ad usually shows while the game is paused.
dk::Sequence WaitForInterstitialAnswer(PelvarManager* manager,
                                       std::function<void(PelvarManager&)> onSilence) {
    // The parameters are taken by value, so the coroutine keeps its own copies during the wait; a
    // reference to the caller's lambda would dangle by the time it resumes.
    co_await dk::WaitUnscaledSeconds{PelvarManager::kInterstitialAnswerSeconds};
    onSilence(*manager);
}

} // namespace

PelvarManager::PelvarManager() = default;

// Clears the flag here as well as in Destroyed, so work still waiting in the mailbox is dropped
// whichever of the two comes first.
PelvarManager::~PelvarManager() {
    *m_alive = false;
}

PelvarManager* PelvarManager::Instance() {
    return dk::Engine::Current()->Singleton<PelvarManager>(kClassName, true);
}

// The duplicate returns before registering, so the first manager stays the registered one. Finding
// itself already registered is no conflict and simply registers again.
void PelvarManager::Created() {
    PelvarManager* registered = engine().RegisteredSingleton<PelvarManager>();
    if (registered && registered != this) {
        engine().Destroy(&gameObject());
        return;
    }
    engine().RegisterSingleton(this);
    engine().DontDestroyOnLoad(&gameObject());
}

// The flag is cleared before the ads are destroyed, so that reports caused by destroying them, or
// already waiting in the mailbox, no longer reach the manager.
void PelvarManager::Destroyed() {
    *m_alive = false;
    Destroy();
    // Destroy leaves the rewarded video alone, so it is released here.
    if (_rewardedAd)
        _rewardedAd->Destroy();
    _rewardedAd.reset();
}

void PelvarManager::Log(const std::string& message) const {
    engine().log().Write(std::string(kClassName) + " - " + message);
}

// Wraps work in two steps: the outer lambda runs on whatever thread the SDK calls from and only
// posts; the inner one runs when the mailbox is emptied. Callers name Args themselves, because
// type_identity_t blocks deduction.
template <class... Args>
std::function<void(Args...)>
PelvarManager::OnGameThread(std::type_identity_t<std::function<void(Args...)>> work) {
    dk::Mailbox* mailbox = &engine().mailbox();
    std::weak_ptr<bool> alive = m_alive;
    return [mailbox, alive, work = std::move(work)](Args... args) {
        // decay_t turns reference arguments into copies held in the tuple, because the SDK's
        // errors and values may be gone when the mailbox runs the work.
        mailbox->Post([alive, work, copied = std::make_tuple(std::decay_t<Args>(args)...)]() {
            // Both checks matter: the pointer is gone once the manager is deleted, while the flag
            // is already false between Destroyed and the deletion. The lock keeps the flag alive,
            // not the manager.
            const std::shared_ptr<bool> living = alive.lock();
            if (living && *living)
                std::apply(work, copied);
        });
    };
}

// --- initialisation ---------------------------------------------------------------------------

void PelvarManager::InitPelvar() {
    Log("PelvarManager, initPelvar");
    // The ids must be stored before Initialize, since InitializationDone creates and loads the ads
    // from them.
    SetBannerInfo(dk::AdPosition::Top, PELVAR_BANNER_UNIT_ID);
    SetMediumInfo(dk::AdPosition::Top, PELVAR_MIDDLE_UNIT_ID);
    SetInterstitialInfo(PELVAR_INTER_UNIT_ID);
    // SetRewardAdInfo stores only the id, so a held video is released here; the two banner setters
    // destroy their own views.
    if (_rewardedAd)
        _rewardedAd->Destroy();
    _rewardedAd.reset();
    SetRewardAdInfo(PELVAR_REWARD_UNIT_ID);
    // The tracking-permission step asks nothing on this platform and goes straight on.
    dk::AdSdkOf(engine()).Initialize(OnGameThread<const std::vector<dk::AdapterStatus>&>(
        [this](const std::vector<dk::AdapterStatus>& statuses) { InitializationDone(statuses); }));
}

// The adapter states are only logged: the ads are requested whatever the adapters report.
void PelvarManager::InitializationDone(const std::vector<dk::AdapterStatus>& statuses) {
    for (const dk::AdapterStatus& status : statuses)
        Log("PELVAR initialize adapter : " + status.name + ", desc : " + status.description +
            " latency : " + std::to_string(status.latency) + " statue : " + dk::ToString(status.state));
    CreateBannerView();
    CreateMediumView();
    LoadInterstitial();
    LoadRewardedAd();
}

// After this the view is null until CreateBannerView runs, and BannerView calls in between do
// nothing.
void PelvarManager::SetBannerInfo(dk::AdPosition position, const std::string& unitId) {
    if (_bannerView)
        _bannerView->Destroy();
    _bannerView.reset();
    _bannerAdPosition = position;
    _bannerPelvarUnitId = unitId;
    _bannerSize = dk::AdSize::Banner();
}

void PelvarManager::SetMediumInfo(dk::AdPosition position, const std::string& unitId) {
    if (_mediumView)
        _mediumView->Destroy();
    _mediumView.reset();
    _mediumAdPosition = position;
    _mediumPelvarUnitId = unitId;
    _mediumSize = dk::AdSize::MediumRectangle();
}

// Unlike the banner setters, this keeps a held ad; the new id takes effect at the next
// LoadInterstitial.
void PelvarManager::SetInterstitialInfo(const std::string& unitId) {
    _interPelvarUnitId = unitId;
}

void PelvarManager::SetRewardAdInfo(const std::string& unitId) {
    _rewardPelvarUnitId = unitId;
}

// --- banners ----------------------------------------------------------------------------------

std::shared_ptr<dk::BannerView> PelvarManager::CreateBanner(const std::string& unitId, dk::AdSize size,
                                                            dk::AdPosition position, AdEvent<>& loaded,
                                                            AdEvent<const dk::AdError&>& loadFailed,
                                                            AdEvent<>& opened, AdEvent<>& closed,
                                                            AdEvent<const dk::AdValue&>& paid) {
    // The lambdas keep references to the events passed in, so these must be members of this
    // manager: OnGameThread then drops a late report before it could touch a destroyed event.
    dk::BannerListener listener;
    listener.onAdLoaded = OnGameThread<>([&loaded] { loaded.Raise(); });
    listener.onAdLoadFailed =
        OnGameThread<const dk::AdError&>([&loadFailed](const dk::AdError& e) { loadFailed.Raise(e); });
    listener.onAdFullScreenContentOpened = OnGameThread<>([&opened] { opened.Raise(); });
    listener.onAdFullScreenContentClosed = OnGameThread<>([&closed] { closed.Raise(); });
    listener.onAdPaid = OnGameThread<const dk::AdValue&>([&paid](const dk::AdValue& v) { paid.Raise(v); });
    std::shared_ptr<dk::BannerView> view =
        dk::AdSdkOf(engine()).CreateBannerView(unitId, size, position, std::move(listener));
    // A null view is handed back as it is; the caller stores it, and showing or hiding that banner
    // then does nothing.
    if (view) {
        view->LoadAd(kEmptyRequest);
        view->Hide(); // loaded hidden: only a caller shows it
    }
    return view;
}

// With an empty unit id nothing is created, and an existing view is kept.
void PelvarManager::CreateBannerView() {
    if (_bannerPelvarUnitId.empty())
        return;
    if (_bannerView)
        _bannerView->Destroy();
    _bannerView = CreateBanner(_bannerPelvarUnitId, _bannerSize, _bannerAdPosition, OnBannerAdLoaded,
                               OnBannerAdLoadFailed, OnBannerAdFullScreenContentOpened,
                               OnBannerAdFullScreenContentClosed, OnBannerAdPaid);
}

void PelvarManager::CreateMediumView() {
    // Reset for the new view, so its first showing in MediumView sends one more request.
    _requestCount = 0;
    if (_mediumPelvarUnitId.empty())
        return;
    if (_mediumView)
        _mediumView->Destroy();
    _mediumView = CreateBanner(_mediumPelvarUnitId, _mediumSize, _mediumAdPosition, OnMediumAdLoaded,
                               OnMediumAdLoadFailed, OnMediumAdFullScreenContentOpened,
                               OnMediumAdFullScreenContentClosed, OnMediumAdPaid);
}

void PelvarManager::BannerView(bool isVisible) {
    if (!_bannerView)
        return;
    if (isVisible)
        _bannerView->Show();
    else
        _bannerView->Hide();
}

void PelvarManager::MediumView(bool isVisible) {
    if (!_mediumView)
        return;
    if (!isVisible) {
        _mediumView->Hide();
        return;
    }
    // CreateBanner has already sent one request. Showing, hiding and showing again sends one more
    // in total: the first showing finds 0 and sets 1, the later one finds 1 and only shows. Hiding
    // leaves the count alone.
    if (_requestCount == 0) {
        _requestCount = 1;
        _mediumView->LoadAd(kEmptyRequest);
    }
    _mediumView->Show();
}

// --- interstitial -----------------------------------------------------------------------------

void PelvarManager::LoadInterstitial() {
    // The one on screen is never replaced: its close runs its continuation and loads the next one.
    if (_interPelvarUnitId.empty() || m_interShowing)
        return;
    // The held ad is given up before the new one is requested, so _fullView is null until the
    // answer arrives and ShowInterstitial meanwhile takes its "none to show" path.
    if (_fullView)
        _fullView->Destroy();
    _fullView.reset();
    dk::AdSdkOf(engine()).LoadInterstitial(
        _interPelvarUnitId, kEmptyRequest,
        OnGameThread<std::shared_ptr<dk::InterstitialAd>, std::optional<dk::AdError>>(
            [this](std::shared_ptr<dk::InterstitialAd> ad, std::optional<dk::AdError> error) {
                InterstitialLoaded(std::move(ad), error);
            }));
}

void PelvarManager::InterstitialLoaded(std::shared_ptr<dk::InterstitialAd> ad,
                                       const std::optional<dk::AdError>& error) {
    // Either sign counts as failure. An ad that came along with an error is destroyed, since
    // nothing will hold it.
    if (!ad || error) {
        if (ad)
            ad->Destroy();
        // Handlers take a reference, so a default error stands in when the SDK gave none.
        OnInterAdLoadFailed.Raise(error.value_or(dk::AdError{}));
        Log("interstitial ad failed to load an ad with error : " + ErrorText(error));
        return;
    }
    if (m_interShowing) {
        ad->Destroy(); // a late answer while one is on screen: its close loads the next one
        return;
    }
    if (_fullView && _fullView != ad)
        _fullView->Destroy(); // an earlier load answered late: keep only the newest ad
    _fullView = std::move(ad);
    // The listener is attached before OnInterAdLoaded is raised, so a handler that shows the ad at
    // once still gets its reports.
    dk::FullScreenListener listener;
    listener.onAdFullScreenContentOpened = OnGameThread<>([this] { InterstitialOpened(); });
    listener.onAdFullScreenContentClosed = OnGameThread<>([this] { InterstitialClosed(); });
    listener.onAdImpressionRecorded = OnGameThread<>([this] { OnInterAdImpressionRecorded.Raise(); });
    listener.onAdFullScreenContentFailed =
        OnGameThread<const dk::AdError&>([this](const dk::AdError& e) { InterstitialShowFailed(&e); });
    listener.onAdPaid =
        OnGameThread<const dk::AdValue&>([this](const dk::AdValue& v) { OnInterAdPaid.Raise(v); });
    _fullView->SetListener(std::move(listener));
    OnInterAdLoaded.Raise();
}

// The callback is stored as the close continuation only when an ad is about to be shown. Otherwise
// it runs before this returns false, and the stored continuation stays untouched.
bool PelvarManager::ShowInterstitial(std::function<void()> callback) {
    if (_fullView && _fullView->CanShowAd()) {
        OnInterAdFullScreenContentClosed.Assign(std::move(callback));
        PresentInterstitial();
        return true;
    }
    LoadInterstitial();
    if (callback)
        callback();
    return false;
}

// Shows the held interstitial and watches for its answer: an ad that said it could be shown may
// still fail, by reporting so or by saying nothing at all, and the stored continuation must run
// either way, since the callers' scene change waits for it.
void PelvarManager::PresentInterstitial() {
    m_interShowing = true;
    m_interAnswered = false;
    // A watch left from an earlier showing would judge this one too soon: started at second 0 it
    // fires at second 5, only 2 seconds into a showing that began at second 3.
    StopSequence(kAnswerCheck);
    StartSequence(kAnswerCheck, WaitForInterstitialAnswer(this, [](PelvarManager& self) {
                      // Null tells InterstitialShowFailed that the ad stayed silent rather than
                      // reported an error.
                      if (self.m_interShowing && !self.m_interAnswered)
                          self.InterstitialShowFailed(nullptr);
                  }));
    // The local pointer keeps the ad alive until Show returns, even if _fullView is reset
    // meanwhile.
    std::shared_ptr<dk::InterstitialAd> ad = _fullView; // Show may report at once
    ad->Show();
}

// Ends the watch but leaves m_interShowing set, so loads stay blocked until the ad closes or
// fails. An ad may therefore stay open far longer than the 5 seconds.
void PelvarManager::InterstitialOpened() {
    m_interAnswered = true;
    StopSequence(kAnswerCheck);
    OnInterAdFullScreenContentOpened.Raise();
}

void PelvarManager::InterstitialClosed() {
    if (!m_interShowing)
        return; // its showing was already given up as failed, continuation and reload included
    FinishInterstitial();
}

// A null error, from the watch, raises no failure event but still finishes the showing. If the ad
// reports its failure after that, say at second 7, the event is raised, but m_interShowing is
// already false and the continuation does not run twice.
void PelvarManager::InterstitialShowFailed(const dk::AdError* error) {
    if (error)
        OnInterAdFullScreenContentFailed.Raise(*error);
    if (m_interShowing)
        FinishInterstitial();
}

// After a showing, closed or failed: load the next interstitial (which destroys the shown one), then
// run the stored continuation once. The continuation is taken out before it runs, so that it may
// store a new one.
void PelvarManager::FinishInterstitial() {
    // Must be cleared before LoadInterstitial, which returns at once while it is set.
    m_interShowing = false;
    m_interAnswered = false;
    StopSequence(kAnswerCheck);
    LoadInterstitial();
    AdEvent<> continuation = OnInterAdFullScreenContentClosed.Take();
    continuation.Raise();
}

void PelvarManager::AllView(bool isbBannerVisible, bool isMediumVisible, bool isInterstitialVisible) {
    if (_mediumView)
        MediumView(isMediumVisible);
    // False does not hide an interstitial, and true does nothing when none is held; one that is
    // held but cannot be shown is replaced by a new load.
    if (isInterstitialVisible && _fullView) {
        if (_fullView->CanShowAd())
            PresentInterstitial(); // the stored continuation stays as it is
        else
            LoadInterstitial();
    }
    if (_bannerView)
        BannerView(isbBannerVisible);
}

// --- rewarded video ---------------------------------------------------------------------------

void PelvarManager::LoadRewardedAd() {
    if (_rewardPelvarUnitId.empty())
        return;
    // From here until the answer arrives IsRewardReady is false, so no video is offered in
    // between.
    if (_rewardedAd)
        _rewardedAd->Destroy();
    _rewardedAd.reset();
    dk::AdSdkOf(engine()).LoadRewarded(
        _rewardPelvarUnitId, kEmptyRequest,
        OnGameThread<std::shared_ptr<dk::RewardedAd>, std::optional<dk::AdError>>(
            [this](std::shared_ptr<dk::RewardedAd> ad, std::optional<dk::AdError> error) {
                RewardedLoaded(std::move(ad), error);
            }));
}

void PelvarManager::RewardedLoaded(std::shared_ptr<dk::RewardedAd> ad,
                                   const std::optional<dk::AdError>& error) {
    if (!ad || error) {
        if (ad)
            ad->Destroy();
        Log("Rewarded ad failed to load an ad with error : " + ErrorText(error));
        OnRewardAdLoadFailed.Raise(error.value_or(dk::AdError{}));
        return;
    }
    // Two loads can overlap. If the answers A and B arrive in turn, A is held first, then
    // destroyed when B takes its place.
    if (_rewardedAd && _rewardedAd != ad)
        _rewardedAd->Destroy();
    _rewardedAd = std::move(ad);
    dk::FullScreenListener listener;
    listener.onAdFullScreenContentOpened =
        OnGameThread<>([this] { OnRewardAdFullScreenContentOpened.Raise(); });
    listener.onAdImpressionRecorded = OnGameThread<>([this] { OnRewardAdImpressionRecorded.Raise(); });
    listener.onAdPaid =
        OnGameThread<const dk::AdValue&>([this](const dk::AdValue& v) { OnRewardAdPaid.Raise(v); });
    listener.onAdFullScreenContentFailed =
        OnGameThread<const dk::AdError&>([this](const dk::AdError& e) { RewardedShowFailed(e); });
    listener.onAdFullScreenContentClosed = OnGameThread<>([this] { RewardedClosed(); });
    // Attached before OnRewardAdLoaded, for handlers that show the video at once.
    _rewardedAd->SetListener(std::move(listener));
    OnRewardAdLoaded.Raise();
    hNetworkMessage::getInstance();
    hDataManager::getInstance()->bIsRewardADLoad = true;
}

bool PelvarManager::IsRewardReady() const {
    return _rewardedAd && _rewardedAd->CanShowAd();
}

// False means no video was shown; no load is started here, as loading follows start-up, a close or
// a failed showing.
bool PelvarManager::ShowRewardAd() {
    if (!IsRewardReady())
        return false;
    std::shared_ptr<dk::RewardedAd> ad = _rewardedAd;
    // The reward has its own callback, given with this showing, while opening, closing and failing
    // come through the listener.
    ad->Show(OnGameThread<const dk::AdReward&>([this](const dk::AdReward& reward) { RewardEarned(reward); }));
    return true;
}

// The platform's amount is not used: a watched video always pays the bridge's fixed reward.
void PelvarManager::RewardEarned(const dk::AdReward& reward) {
    // Payment depends on this report alone, not on the close, so a video closed without a reward
    // pays nothing. Handlers hear of the reward before it is paid.
    OnRewardAdUserEarnedReward.Raise(reward);
    hNetworkMessage::getInstance()->RewardAdOnRewarded();
}

void PelvarManager::RewardedClosed() {
    // Loading comes first, so with a unit id set the handlers of the close event find the spent
    // video already released.
    LoadRewardedAd();
    OnRewardAdFullScreenContentClosed.Raise();
}

// A video that failed to show is spent: load the next one, or no video would be offered again.
void PelvarManager::RewardedShowFailed(const dk::AdError& error) {
    // Here the event comes before the load, so handlers run while the failed ad is still held.
    OnRewardAdFullScreenContentFailed.Raise(error);
    LoadRewardedAd();
}

// --- the rest ---------------------------------------------------------------------------------

void PelvarManager::Destroy() {
    // Resetting each pointer makes a second call do nothing, so Destroyed can call this after
    // someone else already has. The rewarded video is not included.
    if (_bannerView)
        _bannerView->Destroy();
    _bannerView.reset();
    if (_mediumView)
        _mediumView->Destroy();
    _mediumView.reset();
    if (_fullView)
        _fullView->Destroy();
    _fullView.reset();
}

void PelvarManager::callbackIDFA(const std::string& data) {
    int status = ATTrackingManagerAuthorizationStatusNotDetermined;
    // from_chars leaves status unchanged when the text does not start with a number: "3" gives 3,
    // "abc" leaves 0.
    std::from_chars(data.data(), data.data() + data.size(), status);
    (void)status; // the answer changes nothing
}

// --- one-text forms for the registry ----------------------------------------------------------

void PelvarManager::ShowInterstitialOp() {
    // When an ad can be shown, the null callback still replaces the stored continuation, so
    // nothing runs at the close. The result is dropped.
    ShowInterstitial(nullptr);
}

void PelvarManager::ShowRewardAdOp() {
    ShowRewardAd();
}

// "true|0|False" becomes AllView(true, false, false). "1|0" has two parts and is ignored.
void PelvarManager::AllViewArgs(const std::string& args) {
    const std::vector<std::string> parts = SplitAtBars(args);
    bool flags[3] = {false, false, false};
    if (parts.size() != 3)
        return;
    // The flags are all parsed before AllView runs, so one bad part leaves the ads as they were
    // instead of applying half the request.
    for (size_t i = 0; i < 3; ++i)
        if (!ParseFlag(parts[i], flags[i]))
            return;
    AllView(flags[0], flags[1], flags[2]);
}

void PelvarManager::SetBannerInfoArgs(const std::string& args) {
    const std::vector<std::string> parts = SplitAtBars(args);
    dk::AdPosition position;
    // The count is tested first because parts[0] need not exist, and position has no value until
    // ParseAdPosition succeeds. Text that fails either test keeps the present banner.
    if (parts.size() == 2 && dk::ParseAdPosition(parts[0], position))
        SetBannerInfo(position, parts[1]);
}

void PelvarManager::SetMediumInfoArgs(const std::string& args) {
    const std::vector<std::string> parts = SplitAtBars(args);
    dk::AdPosition position;
    // The same order of tests as for the top banner; a refused text leaves the middle banner and
    // its unit id unchanged.
    if (parts.size() == 2 && dk::ParseAdPosition(parts[0], position))
        SetMediumInfo(position, parts[1]);
}
