// The advertising manager against the test SDK, in the real engine: initialisation and its log
// lines, the banners, interstitials with their continuations, the rewarded video and its reward,
// empty unit identifiers, failures, and callbacks that arrive from another thread.

#include "platform/ads/FakeAdSdk.h"
#include "platform/engine/GameObject.h"
#include "platform/host/Host.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiFactory.h"
#include "scenes/Scene_InGame.h"
#include "scenes/Scene_MainMenu.h"
#include "services/PelvarManager.h"
#include "services/RewardADBt_Main.h"
#include "tests/services/sound_ads_world.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

using Format = dk::FakeAdSdk::Format;
using LoadAnswer = dk::FakeAdSdk::LoadAnswer;
using ShowOutcome = dk::FakeAdSdk::ShowOutcome;

// Shared by the tests that make a load fail. Its last part is the message, which must turn up
// unchanged in the log lines and in the error events.
const dk::AdError kNoFill{3, "fake", "No fill."};

// Joins the manager to an SDK that answers only as the test tells it to. A test usually calls
// Init, lets a chosen load succeed or fail through Answer, asks the manager to show something, and
// then reports a close or a reward on the ad itself. SDK events reach the manager on a later
// frame, so a report is followed by a frame before its effect is checked.
struct Ads {
    std::shared_ptr<dk::FakeAdSdk> sdk; // before world: its set-up fills it in
    // Members are built in the order they are declared, and this set-up runs while the world is
    // being built. Were the pointer declared below the world, the set-up would assign to an object
    // that does not exist yet.
    soundads::World world{[this](dk::Engine& engine) { sdk = dk::InstallFakeAds(engine); }};

    // The engine is made current on every call, before the instance is looked up, so a test can
    // use this at any point without preparing anything.
    PelvarManager& Manager() {
        world.engine->MakeCurrent();
        return *PelvarManager::Instance();
    }
    // InitPelvar, and the frame that delivers the SDK's answer.
    void Init() {
        Manager().InitPelvar();
        world.Frames(1);
    }
    // Looked up anew each time by unit identifier, so after a second InitPelvar this gives the
    // newer banner. A test that wants to look at the replaced one must keep its pointer from
    // before.
    dk::FakeAdSdk::Banner* Top() const { return sdk->LastBanner(PelvarManager::PELVAR_BANNER_UNIT_ID); }
    dk::FakeAdSdk::Banner* Middle() const { return sdk->LastBanner(PelvarManager::PELVAR_MIDDLE_UNIT_ID); }
    // Answers the oldest pending load and runs the frame that delivers it.
    dk::FakeAdSdk::FullScreen* Answer(Format format, LoadAnswer answer = LoadAnswer::Filled()) {
        // The local shared pointer ends with this method, so the raw pointer handed back owns
        // nothing. Tests still read it after the manager has dropped the ad, for example to check
        // its destroyed flag, and so depend on the SDK keeping it.
        std::shared_ptr<dk::FakeAdSdk::FullScreen> ad = sdk->CompleteLoad(format, answer);
        world.Frames(1);
        return ad.get();
    }
    // The menu's rewarded-video button, built as the menu builds it, after its first frame.
    dk::Button* MenuRewardButton() {
        // Each call builds another canvas and another button, so one test can compare a button
        // that was pressed earlier with one from a menu built later.
        dk::Canvas* canvas = dk::CreateCanvas(*world.engine, "MenuCanvas");
        dk::Button* button = dk::CreateButton(&canvas->gameObject(), "RewardADBt_Main", "");
        auto* handler = button->gameObject().AddComponent<RewardADBt_Main>();
        button->AddOperation(handler, "ShowRewardAD");
        // Callers read Interactable as soon as they get the button, so its handler must have had a
        // frame to set it from the reward flag first.
        world.Frames(1);
        return button;
    }
};

TEST(PelvarManager, InitialisationLogsTheAdaptersThenCreatesTheBannersHiddenAndLoadsBothFullScreenAds) {
    Ads ads;
    ads.sdk->adapters.push_back({"SecondAdapter", "waits", 250, dk::AdapterStatus::State::NotReady});
    // Holds back the SDK's answer until CompleteInitialize is called, which opens a gap in which
    // the test can show that nothing has been created too early.
    ads.sdk->initializeAtOnce = false;
    ads.Manager().InitPelvar();
    EXPECT_EQ(ads.world.LogLinesWith("PelvarManager - PelvarManager, initPelvar"), 1);
    EXPECT_TRUE(ads.sdk->banners.empty()) << "nothing is created before the SDK has answered";

    std::thread sdkThread([&] { ads.sdk->CompleteInitialize(); }); // the SDK answers from its own thread
    // Joining first means the other thread has finished before the list is read. If the list is
    // still empty, the answer was queued for the game thread and not handled on the SDK's own.
    sdkThread.join();
    EXPECT_TRUE(ads.sdk->banners.empty()) << "the answer waits for the game thread";
    ads.world.Frames(1);

    // The log text is compared word for word, including the spelling "statue", so a change to the
    // wording in the manager breaks this check.
    EXPECT_EQ(ads.world.LogLinesWith(
                  "PelvarManager - PELVAR initialize adapter : FakeAdapter, desc : fake mediation "
                  "adapter latency : 12 statue : Ready"),
              1);
    EXPECT_EQ(
        ads.world.LogLinesWith("PelvarManager - PELVAR initialize adapter : SecondAdapter, desc : waits "
                               "latency : 250 statue : NotReady"),
        1);
    ASSERT_EQ(ads.sdk->banners.size(), 2u);
    const struct {
        dk::FakeAdSdk::Banner* banner;
        dk::AdSize size;
    } views[] = {{ads.Top(), {320, 50}}, {ads.Middle(), {300, 250}}};
    for (const auto& v : views) {
        ASSERT_NE(v.banner, nullptr);
        EXPECT_EQ(v.banner->size, v.size);
        EXPECT_EQ(v.banner->position, dk::AdPosition::Top);
        EXPECT_EQ(v.banner->loadRequests, 1);
        EXPECT_TRUE(v.banner->lastRequestWasEmpty);
        EXPECT_FALSE(v.banner->visible) << "loaded hidden: only a caller shows it";
    }
    EXPECT_EQ(ads.Manager().bannerView(), ads.Top());
    EXPECT_EQ(ads.Manager().mediumView(), ads.Middle());
    // The order matters as well as the count: the interstitial is requested first and the rewarded
    // video second, and each must carry its own unit identifier.
    ASSERT_EQ(ads.sdk->loadCalls.size(), 2u);
    EXPECT_EQ(ads.sdk->loadCalls[0].format, Format::Interstitial);
    EXPECT_EQ(ads.sdk->loadCalls[0].unitId, PelvarManager::PELVAR_INTER_UNIT_ID);
    EXPECT_EQ(ads.sdk->loadCalls[1].format, Format::Rewarded);
    EXPECT_EQ(ads.sdk->loadCalls[1].unitId, PelvarManager::PELVAR_REWARD_UNIT_ID);
    EXPECT_TRUE(ads.sdk->loadCalls[0].emptyRequest && ads.sdk->loadCalls[1].emptyRequest);
}

TEST(PelvarManager, TheTopBannerLoadsHiddenAndOnlyTheSingleplayerSceneShowsIt) {
    Ads ads;
    ads.Init();
    // The menu comes first, while the banner is already loaded. A banner that showed itself as
    // soon as its ad arrived would be visible here.
    ads.world.Load(scenes::kSceneMainMenuIndex);
    ads.world.Frames(2);
    EXPECT_FALSE(ads.Top()->visible) << "the main menu shows no top banner";

    soundads::FirstLevel(ads.world.Data(), 1);
    ads.world.Load(scenes::kSceneInGameIndex);
    ads.world.Frames(2);
    EXPECT_TRUE(ads.Top()->visible);
    ads.Manager().BannerView(false);
    EXPECT_FALSE(ads.Top()->visible);
    ads.Manager().BannerView(true);
    EXPECT_TRUE(ads.Top()->visible);
    // Hiding and showing reuse the loaded ad. The single request is the one made at
    // initialisation.
    EXPECT_EQ(ads.Top()->loadRequests, 1) << "the top banner stays loaded";
}

TEST(PelvarManager, TheMiddleBannerMakesOneExtraRequestOnItsFirstShowing) {
    Ads ads;
    ads.Init();
    dk::FakeAdSdk::Banner* middle = ads.Middle();
    ads.Manager().MediumView(true);
    // One request came from initialisation and one from this first showing, which makes two. The
    // count stays there however often the banner is hidden and shown afterwards.
    EXPECT_EQ(middle->loadRequests, 2);
    EXPECT_TRUE(middle->visible);
    ads.Manager().MediumView(false);
    EXPECT_FALSE(middle->visible);
    ads.Manager().MediumView(true);
    ads.Manager().MediumView(false);
    ads.Manager().MediumView(true);
    EXPECT_EQ(middle->loadRequests, 2) << "later showings only show";

    ads.Init(); // a new middle banner starts counting again
    // The saved pointer is the old banner, destroyed by the second initialisation. The lookup two
    // lines down finds its replacement, whose count again goes from 1 to 2.
    EXPECT_TRUE(middle->destroyed);
    ads.Manager().MediumView(true);
    EXPECT_EQ(ads.Middle()->loadRequests, 2);
}

TEST(PelvarManager, AnInterstitialBeforeAnyLoadRunsTheContinuationAtOnceAndStartsALoad) {
    Ads ads;
    ads.Init();
    int continued = 0;
    // The load from Init is still unanswered, so there is nothing to show. The call returns false,
    // has already run the continuation, and starts one more load: one from Init plus this one
    // makes two.
    EXPECT_FALSE(ads.Manager().ShowInterstitial([&] { ++continued; }));
    EXPECT_EQ(continued, 1) << "the flow never waits for an ad";
    EXPECT_EQ(ads.sdk->LoadCount(Format::Interstitial), 2);
    EXPECT_FALSE(ads.Manager().ShowInterstitial(nullptr)) << "no continuation is fine too";
    // Each refused request starts a load of its own, even while earlier ones are pending, so the
    // second refusal takes the count to three.
    EXPECT_EQ(ads.sdk->LoadCount(Format::Interstitial), 3);
}

TEST(PelvarManager, TwoInterstitialsInARowShowTheNextOneOnlyWhenItHasLoaded) {
    Ads ads;
    ads.Init();
    dk::FakeAdSdk::FullScreen* first = ads.Answer(Format::Interstitial);
    ASSERT_EQ(ads.Manager().fullView(), first);

    int firstDone = 0, secondDone = 0, thirdDone = 0;
    EXPECT_TRUE(ads.Manager().ShowInterstitial([&] { ++firstDone; }));
    EXPECT_EQ(first->showCalls, 1);
    ads.world.Frames(1);
    EXPECT_EQ(firstDone, 0) << "runs on close";
    // The close is reported to the manager but takes effect in the next frame, when it destroys
    // the used ad, starts the next load and runs the continuation.
    first->ReportClosed();
    ads.world.Frames(1);
    EXPECT_EQ(firstDone, 1);
    EXPECT_EQ(ads.sdk->PendingLoads(Format::Interstitial), 1) << "the close loads the next one";
    EXPECT_TRUE(first->destroyed);

    // The load begun by the close is still pending, so this request is refused and its
    // continuation runs before the call returns.
    EXPECT_FALSE(ads.Manager().ShowInterstitial([&] { ++secondDone; })) << "the next one has not loaded yet";
    EXPECT_EQ(secondDone, 1);

    dk::FakeAdSdk::FullScreen* next = ads.Answer(Format::Interstitial);
    EXPECT_TRUE(ads.Manager().ShowInterstitial([&] { ++thirdDone; }));
    EXPECT_EQ(next->showCalls, 1);
    next->ReportClosed();
    ads.world.Frames(1);
    EXPECT_EQ(thirdDone, 1);
    // One run on the close and one on the refusal make two. A continuation that was kept and run
    // again at the later close would raise the sum.
    EXPECT_EQ(firstDone + secondDone, 2) << "each continuation ran once";
}

TEST(PelvarManager, ASecondRequestWhileOneIsOnScreenKeepsTheFirstContinuation) {
    Ads ads;
    ads.Init();
    dk::FakeAdSdk::FullScreen* ad = ads.Answer(Format::Interstitial);
    int first = 0, second = 0;
    ads.Manager().ShowInterstitial([&] { ++first; });
    // Only one continuation can wait for the ad on screen. The second caller gets false and has
    // its own run at once, so the first one is not overwritten and neither flow is left hanging.
    EXPECT_FALSE(ads.Manager().ShowInterstitial([&] { ++second; }));
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(ad->destroyed) << "the ad on screen stays";
    ad->ReportClosed();
    ads.world.Frames(1);
    EXPECT_EQ(first, 1);
    // Exactly one load is pending, the one from the close. The refused request started none,
    // unlike a request made while nothing is showing.
    EXPECT_EQ(ads.sdk->PendingLoads(Format::Interstitial), 1);
}

TEST(PelvarManager, AContinuationMayAskForTheNextInterstitial) {
    Ads ads;
    ads.Init();
    dk::FakeAdSdk::FullScreen* first = ads.Answer(Format::Interstitial);
    int chained = 0;
    ads.Manager().ShowInterstitial([&] {
        // On close the next load has started; it answers at once, inside the continuation.
        ads.sdk->CompleteLoad(Format::Interstitial);
    });
    first->ReportClosed();
    // The first frame delivers the close and runs the continuation, which answers the new load.
    // That answer may itself have to wait for a frame, so a second one is run before the new ad is
    // looked for.
    ads.world.Frames(2);
    ASSERT_NE(ads.Manager().fullView(), nullptr);
    dk::FakeAdSdk::FullScreen* second = ads.sdk->LastAd(Format::Interstitial);
    EXPECT_TRUE(ads.Manager().ShowInterstitial([&] {
        ++chained;
        // The inner request is made while the close of the second ad is being handled. That ad
        // must no longer count as available by then, so the inner continuation runs at once and
        // the total becomes 1 + 10 = 11.
        ads.Manager().ShowInterstitial([&] { chained += 10; }); // none loaded: runs at once
    }));
    second->ReportClosed();
    ads.world.Frames(1);
    EXPECT_EQ(chained, 11);
}

// Both ways a showing can go wrong share one test. Zero waitSeconds means that the continuation
// must have run after a single frame; a larger value means that it must hold off until about that
// time.
struct ShowFailureCase {
    const char* name;
    ShowOutcome outcome;
    float waitSeconds; // before the continuation must have run
    int failedEvents;
};

std::ostream& operator<<(std::ostream& out, const ShowFailureCase& c) {
    return out << c.name;
}

class InterstitialShowFailure : public ::testing::TestWithParam<ShowFailureCase> {};

TEST_P(InterstitialShowFailure, StillRunsTheContinuationOnceAndLoadsTheNext) {
    const ShowFailureCase& c = GetParam();
    Ads ads;
    ads.Init();
    dk::FakeAdSdk::FullScreen* ad = ads.Answer(Format::Interstitial);
    // Set after the load and before the show, so the manager finds an ad that claims to be
    // showable and learns of the trouble only afterwards.
    ad->showOutcome = c.outcome;
    int failedEvents = 0;
    ads.Manager().OnInterAdFullScreenContentFailed.Subscribe([&](const dk::AdError&) { ++failedEvents; });
    int continued = 0;
    ads.world.engine->time().timeScale = 0.0f; // full-screen ads show while the game stands still
    // True means that the show was started, not that it succeeded. The caller must rely on the
    // continuation and not on this result to go on.
    EXPECT_TRUE(ads.Manager().ShowInterstitial([&] { ++continued; })) << "it said it could be shown";
    ads.world.Frames(1);
    if (c.waitSeconds > 0.0f) {
        // Checked half a second before the limit, when the continuation must still be waiting, and
        // then 0.6 s later, which is 0.1 s past it. Giving up too early and never giving up both
        // fail.
        ads.world.Seconds(c.waitSeconds - 0.5f);
        EXPECT_EQ(continued, 0) << "an ad may take a moment to open";
        ads.world.Seconds(0.6f);
    }
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(failedEvents, c.failedEvents);
    EXPECT_EQ(ads.sdk->PendingLoads(Format::Interstitial), 1);

    // The listener is called directly to play an SDK that closes late. The continuation has been
    // used and the next load is already under way, so neither count may move.
    ad->listener.onAdFullScreenContentClosed(); // an SDK that reports a close after all changes nothing
    ads.world.Frames(1);
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(ads.sdk->PendingLoads(Format::Interstitial), 1);
}

// A reported failure ends the wait at once and raises one failed event. A silent ad raises none,
// and only the manager's own time limit lets the game go on.
INSTANTIATE_TEST_SUITE_P(PelvarManager, InterstitialShowFailure,
                         ::testing::Values(ShowFailureCase{"ReportsFailure", ShowOutcome::Fail, 0.0f, 1},
                                           ShowFailureCase{"SaysNothing", ShowOutcome::Silence,
                                                           PelvarManager::kInterstitialAnswerSeconds, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PelvarManager, AnOpenedInterstitialWaitsForItsCloseHoweverLong) {
    Ads ads;
    ads.Init();
    dk::FakeAdSdk::FullScreen* ad = ads.Answer(Format::Interstitial);
    int continued = 0, opened = 0;
    ads.Manager().OnInterAdFullScreenContentOpened.Subscribe([&] { ++opened; });
    ads.Manager().ShowInterstitial([&] { ++continued; });
    // Unlike the silent ad above, this one reports that it opened. From then on its close decides
    // when the continuation runs, even after 30 seconds.
    ads.world.Seconds(30.0f);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(continued, 0);
    ad->ReportClosed();
    ads.world.Frames(1);
    EXPECT_EQ(continued, 1);
}

TEST(PelvarManager, AllViewSetsTheMiddleBannerTheInterstitialAndTheTopBanner) {
    Ads ads;
    ads.Init();
    ads.Manager().AllView(false, false, true); // no interstitial held: nothing to show or reload
    // The only load counted is the one from Init. AllView with its third flag set does not start a
    // load when no interstitial is held, whereas ShowInterstitial does.
    EXPECT_EQ(ads.sdk->LoadCount(Format::Interstitial), 1);

    dk::FakeAdSdk::FullScreen* ad = ads.Answer(Format::Interstitial);
    int continued = 0;
    ads.Manager().ShowInterstitial(nullptr); // shows and stores no continuation
    ad->ReportClosed();
    ads.world.Frames(1);
    ad = ads.Answer(Format::Interstitial);
    // Counts close events, not continuations. It subscribes after the first interstitial has
    // closed, so only the one that AllView shows below can raise it to 1.
    ads.Manager().OnInterAdFullScreenContentClosed.Subscribe([&] { ++continued; });

    // Called by name with one text argument, its three flags divided by bars, as an operation set
    // up in a scene would call it.
    ASSERT_TRUE(ads.world.engine->operations().CallOnType(*ads.world.engine, "PelvarManager", "AllView",
                                                          "true|true|true"));
    EXPECT_TRUE(ads.Top()->visible);
    EXPECT_TRUE(ads.Middle()->visible);
    // Showing the middle banner this way follows the same rule as MediumView: the first showing
    // adds one request to the one from initialisation.
    EXPECT_EQ(ads.Middle()->loadRequests, 2);
    EXPECT_EQ(ad->showCalls, 1);
    ad->ReportClosed();
    ads.world.Frames(1);
    EXPECT_EQ(continued, 1) << "the stored continuation was kept";

    ad = ads.Answer(Format::Interstitial);
    ad->canShow = false; // held, but the platform will not show it
    ads.Manager().AllView(false, false, true);
    EXPECT_EQ(ad->showCalls, 0);
    // An ad that is held but refuses to show would block the place for good, so it is destroyed
    // and one new load is started for it.
    EXPECT_TRUE(ad->destroyed) << "replaced by a new load";
    EXPECT_EQ(ads.sdk->PendingLoads(Format::Interstitial), 1);
    ads.Manager().AllView(false, false, false);
    EXPECT_FALSE(ads.Top()->visible);
    EXPECT_FALSE(ads.Middle()->visible);
    // The call is still taken, hence true, but two words do not make three flags, so both banners
    // keep the state they had.
    EXPECT_TRUE(
        ads.world.engine->operations().CallOnType(*ads.world.engine, "PelvarManager", "AllView", "yes|no"));
    EXPECT_FALSE(ads.Top()->visible) << "an argument that is no three flags does nothing";
}

// The parameter is the amount the platform claims to have paid. The credit must come out the same
// for each value.
class WatchedVideo : public ::testing::TestWithParam<double> {};

TEST_P(WatchedVideo, PaysExactly80DiamondsAndSavesWhateverThePlatformSays) {
    Ads ads;
    ads.Init();
    ads.world.Data().iDiamond = 100;
    ads.Answer(Format::Rewarded);
    ASSERT_TRUE(ads.world.Data().bIsRewardADLoad);
    ASSERT_TRUE(ads.Manager().IsRewardReady());
    dk::AdReward seen;
    // The subscriber keeps the reward as the event delivered it, so the test can tell the
    // platform's figure from the 80 that the manager credits.
    ads.Manager().OnRewardAdUserEarnedReward.Subscribe([&](const dk::AdReward& r) { seen = r; });

    dk::Button* button = ads.MenuRewardButton();
    EXPECT_TRUE(button->Interactable());
    EXPECT_TRUE(button->Click());
    // The flag falls and the button is disabled as soon as the click is handled, before any reward
    // or close, so the same video cannot be asked for twice.
    EXPECT_FALSE(ads.world.Data().bIsRewardADLoad);
    EXPECT_FALSE(button->Interactable());
    dk::FakeAdSdk::FullScreen* video = ads.sdk->LastAd(Format::Rewarded);
    EXPECT_EQ(video->showCalls, 1);

    std::thread sdkThread([&] { video->EarnReward({"coins", GetParam()}); });
    sdkThread.join();
    // The thread has been joined, so the reward has certainly been reported, yet the balance is
    // still 100. The next frame makes it 100 + 80 = 180.
    EXPECT_EQ(ads.world.Data().iDiamond, 100) << "credited on the game thread";
    ads.world.Frames(1);
    EXPECT_EQ(ads.world.Data().iDiamond, 180);
    EXPECT_EQ(seen.amount, GetParam()) << "the event carries the platform's reward";

    ads.world.Restart();
    EXPECT_EQ(ads.world.Data().iDiamond, 180) << "saved";
}

// With 0 or 5 a manager that trusted the platform would pay too little and with 1e6 far too much.
// The value 80 is the one where both figures agree.
INSTANTIATE_TEST_SUITE_P(PelvarManager, WatchedVideo, ::testing::Values(0.0, 5.0, 80.0, 1e6));

TEST(PelvarManager, AfterAVideoTheFlagStaysDownUntilTheNextOneHasLoaded) {
    Ads ads;
    ads.Init();
    ads.Answer(Format::Rewarded);
    dk::Button* pressed = ads.MenuRewardButton();
    pressed->Click();
    dk::FakeAdSdk::FullScreen* video = ads.sdk->LastAd(Format::Rewarded);
    // Closed without an earned reward, which is enough to use the video up and to start the next
    // load.
    video->ReportClosed();
    ads.world.Frames(1);
    EXPECT_TRUE(video->destroyed);
    EXPECT_EQ(ads.sdk->PendingLoads(Format::Rewarded), 1) << "the close loads the next video";
    EXPECT_FALSE(ads.world.Data().bIsRewardADLoad);
    EXPECT_FALSE(ads.Manager().ShowRewardAd());
    EXPECT_FALSE(ads.MenuRewardButton()->Interactable()) << "a menu built in between starts disabled";

    ads.Answer(Format::Rewarded);
    EXPECT_TRUE(ads.world.Data().bIsRewardADLoad);
    // The pressed button does not follow the flag back up. Only a button built after the new video
    // has loaded starts enabled.
    EXPECT_FALSE(pressed->Interactable()) << "a pressed button stays disabled";
    EXPECT_TRUE(ads.MenuRewardButton()->Interactable());
}

TEST(PelvarManager, AVideoThatCannotBeShownReturnsFalseAndCreditsNothing) {
    Ads ads;
    ads.Init();
    const int diamonds = ads.world.Data().iDiamond;
    EXPECT_FALSE(ads.Manager().ShowRewardAd()) << "none loaded";
    dk::FakeAdSdk::FullScreen* video = ads.Answer(Format::Rewarded);
    video->canShow = false;
    // A video can be loaded and still refuse to show, so readiness asks the ad itself. The refusal
    // comes before Show is called, which is why the call count stays at zero.
    EXPECT_FALSE(ads.Manager().IsRewardReady());
    EXPECT_FALSE(ads.Manager().ShowRewardAd());
    EXPECT_EQ(video->showCalls, 0);

    // One that fails as it shows is spent: the next one is loaded.
    video->canShow = true;
    video->showOutcome = ShowOutcome::Fail;
    int failed = 0;
    ads.Manager().OnRewardAdFullScreenContentFailed.Subscribe([&](const dk::AdError&) { ++failed; });
    // True again means only that the show was started; the failure arrives through the event a
    // frame later.
    EXPECT_TRUE(ads.Manager().ShowRewardAd());
    ads.world.Frames(1);
    EXPECT_EQ(failed, 1);
    // This one pending load comes from the failed showing. The refused calls above started none,
    // or there would be more.
    EXPECT_EQ(ads.sdk->PendingLoads(Format::Rewarded), 1);
    EXPECT_EQ(ads.world.Data().iDiamond, diamonds);
}

TEST(PelvarManager, LoadFailuresAreLoggedAndOnlyTheInterstitialIsTriedAgainAtTheNextShow) {
    Ads ads;
    ads.Init();
    std::vector<std::string> errors;
    ads.Manager().OnInterAdLoadFailed.Subscribe(
        [&](const dk::AdError& e) { errors.push_back("inter " + e.message); });
    ads.Manager().OnRewardAdLoadFailed.Subscribe(
        [&](const dk::AdError& e) { errors.push_back("reward " + e.message); });
    ads.Answer(Format::Interstitial, LoadAnswer::Failed(kNoFill));
    ads.Answer(Format::Rewarded, LoadAnswer::Failed(kNoFill));
    ads.Top()->ReportLoadFailed(kNoFill);
    ads.world.Frames(1);

    // The subscribers see the errors in the order in which the loads were answered, and the
    // banner's failure adds nothing to either of these two events.
    EXPECT_EQ(errors, (std::vector<std::string>{"inter No fill.", "reward No fill."}));
    EXPECT_EQ(
        ads.world.LogLinesWith("PelvarManager - interstitial ad failed to load an ad with error : No fill."),
        1);
    EXPECT_EQ(
        ads.world.LogLinesWith("PelvarManager - Rewarded ad failed to load an ad with error : No fill."), 1);
    // Ten idle seconds would reveal a retry timer. The load counts below stay at the single
    // request each format made at initialisation.
    ads.world.Seconds(10.0f);
    EXPECT_EQ(ads.sdk->LoadCount(Format::Interstitial), 1) << "no retry is scheduled";
    EXPECT_EQ(ads.sdk->LoadCount(Format::Rewarded), 1);
    EXPECT_EQ(ads.Top()->loadRequests, 1);
    EXPECT_FALSE(ads.world.Data().bIsRewardADLoad);

    int continued = 0;
    EXPECT_FALSE(ads.Manager().ShowInterstitial([&] { ++continued; }));
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(ads.sdk->LoadCount(Format::Interstitial), 2) << "tried again at the show request";
    EXPECT_EQ(ads.sdk->LoadCount(Format::Rewarded), 1);

    // No ad and no reason: the line ends after its colon.
    ads.Answer(Format::Interstitial, LoadAnswer{false, std::nullopt});
    // The shorter text matches by containment, so it finds the earlier "No fill." line as well as
    // the new one without a reason: two in all.
    EXPECT_EQ(ads.world.LogLinesWith("PelvarManager - interstitial ad failed to load an ad with error : "),
              2);
    EXPECT_EQ(errors.back(), "inter ");
}

TEST(PelvarManager, EmptyUnitIdentifiersCreateAndLoadNothing) {
    Ads ads;
    // The identifiers are read when the SDK answers, so the answer is held back until all four
    // have been emptied.
    ads.sdk->initializeAtOnce = false;
    ads.Manager().InitPelvar();
    ads.Manager().SetBannerInfo(dk::AdPosition::Bottom, "");
    ads.Manager().SetMediumInfo(dk::AdPosition::Top, "");
    ads.Manager().SetInterstitialInfo("");
    ads.Manager().SetRewardAdInfo("");
    ads.sdk->CompleteInitialize();
    ads.world.Frames(1);

    EXPECT_TRUE(ads.sdk->banners.empty());
    EXPECT_TRUE(ads.sdk->loadCalls.empty());
    ads.Manager().BannerView(true);
    ads.Manager().MediumView(true);
    int continued = 0;
    EXPECT_FALSE(ads.Manager().ShowInterstitial([&] { ++continued; }));
    // Even with no advertising set up at all, the caller's continuation still runs, so a game
    // without identifiers never stops at an ad.
    EXPECT_EQ(continued, 1);
    EXPECT_FALSE(ads.Manager().ShowRewardAd());
    ads.Manager().AllView(true, true, true);
    EXPECT_TRUE(ads.sdk->loadCalls.empty());
    EXPECT_TRUE(ads.sdk->banners.empty());
}

TEST(PelvarManager, EventsReachTheirSubscribersUntilTheyUnsubscribe) {
    Ads ads;
    ads.Init();
    int loaded = 0;
    int64_t paid = 0;
    const auto token = ads.Manager().OnInterAdLoaded.Subscribe([&] { ++loaded; });
    ads.Manager().OnBannerAdPaid.Subscribe([&](const dk::AdValue& v) { paid += v.valueMicros; });
    ads.Answer(Format::Interstitial);
    EXPECT_EQ(loaded, 1);
    // The token from Subscribe names the one subscription to remove. The paid subscription, whose
    // token is not kept, stays in place to the end of the test.
    ads.Manager().OnInterAdLoaded.Unsubscribe(token);
    ads.Manager().ShowInterstitial(nullptr);
    ads.sdk->LastAd(Format::Interstitial)->ReportClosed();
    ads.world.Frames(1);
    ads.Answer(Format::Interstitial);
    EXPECT_EQ(loaded, 1) << "unsubscribed";

    ads.Top()->ReportPaid({1500, "EUR", dk::AdValue::Precision::Precise});
    ads.Middle()->ReportPaid({99, "EUR", dk::AdValue::Precision::Estimated}); // the middle banner's own event
    ads.world.Frames(1);
    // Only the top banner's 1500 counts. Had the middle banner shared the event, the sum would be
    // 1599.
    EXPECT_EQ(paid, 1500);
}

TEST(PelvarManager, OneManagerLivesThroughSceneLoadsAndASecondOneRemovesItself) {
    Ads ads;
    ads.Init();
    PelvarManager* first = &ads.Manager();
    // The comparison of addresses below shows that the same manager lived on through the load, and
    // was not replaced by a new one that looks alike.
    ads.world.Load(scenes::kSceneInGameIndex);
    EXPECT_EQ(&ads.Manager(), first);
    EXPECT_EQ(ads.Manager().bannerView(), ads.Top());

    dk::GameObject* extra = ads.world.engine->CreateObject("PelvarManager");
    extra->AddComponent<PelvarManager>();
    ads.world.Frames(1);
    // The second one destroyed itself and is gone by now (its object must not be touched again).
    size_t managers = 0;
    // Counted over all behaviours in the engine, because asking for the instance would give one
    // manager even if a second were still alive.
    for (dk::Behaviour* b : ads.world.engine->AllBehaviours())
        managers += dynamic_cast<PelvarManager*>(b) != nullptr ? 1 : 0;
    EXPECT_EQ(managers, 1u);
    EXPECT_EQ(&ads.Manager(), first);
    EXPECT_FALSE(ads.Top()->destroyed) << "the second one took nothing with it";
}

TEST(PelvarManager, AnswersForAManagerThatIsGoneAreDropped) {
    Ads ads;
    ads.Init();
    ads.world.engine->Destroy(&ads.Manager().gameObject());
    ads.world.Frames(1);
    EXPECT_TRUE(ads.Top()->destroyed);
    // The rewarded load from Init is still pending, so the SDK can answer it after its manager has
    // been removed. The frame below would deliver that answer, and the flag must stay down.
    ads.sdk->CompleteLoad(Format::Rewarded);
    ads.world.Frames(1);
    EXPECT_FALSE(ads.world.Data().bIsRewardADLoad);
}

TEST(PelvarManager, DestroyRemovesTheBannersAndTheInterstitial) {
    Ads ads;
    ads.Init();
    dk::FakeAdSdk::FullScreen* inter = ads.Answer(Format::Interstitial);
    dk::FakeAdSdk::FullScreen* video = ads.Answer(Format::Rewarded);
    dk::FakeAdSdk::Banner* top = ads.Top();
    dk::FakeAdSdk::Banner* middle = ads.Middle();
    // This operation removes the ads and leaves the manager itself alive, so it can still be asked
    // for its views below.
    ASSERT_TRUE(ads.world.engine->operations().CallOnType(*ads.world.engine, "PelvarManager", "Destroy", ""));
    EXPECT_TRUE(top->destroyed && middle->destroyed && inter->destroyed);
    EXPECT_EQ(ads.Manager().bannerView(), nullptr);
    EXPECT_EQ(ads.Manager().fullView(), nullptr);
    EXPECT_FALSE(video->destroyed) << "the rewarded video stays";
    EXPECT_TRUE(ads.Manager().IsRewardReady());
}

TEST(PelvarManager, TheHostsTrackingAnswerIsTakenAndChangesNothing) {
    Ads ads;
    ads.Init();
    // The samples include an empty text, one that is no number, and twenty nines, which is more
    // than a 64-bit integer can hold. Each must be accepted by exactly one receiver without an
    // error.
    for (const char* answer : {"3", "0", "", "not a number", "99999999999999999999"})
        EXPECT_EQ(dk::RunHostCallback(*ads.world.engine, "PelvarManager", "callbackIDFA", answer), 1)
            << answer;
    ads.world.Frames(1);
    // No answer may start the SDK again or create more banners: there is still one initialisation
    // and the two banners it made.
    EXPECT_EQ(ads.sdk->initializeCalls, 1);
    EXPECT_EQ(ads.sdk->banners.size(), 2u);
}

} // namespace
