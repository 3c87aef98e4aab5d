// The desktop's house ads as a player meets them: load delay and fill rate, banners that show only
// when loaded and asked for, a full-screen interstitial closed with a tap, a rewarded video that pays
// after its countdown, and the advertising manager driving them in the single-player scene.

#include "platform/ads/HouseAds.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Operations.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiHitTest.h"
#include "scenes/Scene_InGame.h"
#include "services/PelvarManager.h"
#include "tests/services/sound_ads_world.h"

#include <gtest/gtest.h>
#include <optional>
#include <utility>

namespace {

// Each test builds its own world with its own ad settings. Loads answer after a delay, so tests
// move time forward in frames or seconds and then look at scene objects by name, or at what the
// listeners counted. The positional settings are fill rate, load delay in seconds, countdown in
// seconds and seed, so {1.0f, 0.5f, 5.0f, 3} fills each load after half a second.
struct House {
    explicit House(dk::HouseAdSettings settings = {}) {
        world.engine->MakeCurrent();
        sdk = dk::InstallHouseAds(*world.engine, settings);
        dk::UiEventSystem::Install(*world.engine);
    }
    dk::GameObject* Find(const std::string& name) const { return world.engine->Find(name); }
    // A tap of the finger on the middle of the named element.
    void Tap(const std::string& name) { TapAt(Centre(name)); }
    // Press and release need a frame each, because the input is read once a frame; with both set
    // in the same frame the second would overwrite the first. A tap therefore moves the world on
    // by two frames, which the timed tests must leave room for.
    void TapAt(const glm::vec2& pixel) {
        world.engine->input().SetTouch(dk::TouchPhase::Began, pixel);
        world.Frames(1);
        world.engine->input().SetTouch(dk::TouchPhase::Ended, pixel);
        world.Frames(1);
    }
    // A missing element is recorded as a failure without stopping the test. The point (-1, -1)
    // then puts the tap outside the screen, so nothing is pressed by accident and no null object
    // is read.
    glm::vec2 Centre(const std::string& name) const {
        dk::GameObject* object = Find(name);
        EXPECT_NE(object, nullptr) << name;
        return object ? object->GetComponent<dk::RectTransform>()->ScreenRect().Center() : glm::vec2(-1.0f);
    }
    // Gives an empty string while no countdown is on screen, so a comparison fails with a readable
    // message and not with a null access.
    std::string Countdown() const {
        dk::GameObject* text = Find("HouseAdCountdown");
        return text ? text->GetComponent<dk::Text>()->text : "";
    }

    soundads::World world;
    std::shared_ptr<dk::HouseAdSdk> sdk;
};

// Keeps the whole answer of one load. The answered flag is needed because an empty ad pointer
// alone could mean either that the load failed or that it is still waiting.
struct InterstitialResult {
    std::shared_ptr<dk::InterstitialAd> ad;
    std::optional<dk::AdError> error;
    bool answered = false;
};

// The callback writes through a reference, so the result must stay alive, and at the same address,
// until the load has answered.
void LoadInto(dk::HouseAdSdk& sdk, InterstitialResult& result) {
    sdk.LoadInterstitial("house/interstitial", {},
                         [&result](std::shared_ptr<dk::InterstitialAd> ad, std::optional<dk::AdError> error) {
                             result = {std::move(ad), std::move(error), true};
                         });
}

TEST(HouseAds, LoadsAnswerAfterTheirDelayWithTheFillRateGiven) {
    const struct {
        float fillRate;
        int filled; // of 40 loads
    } cases[] = {{1.0f, 40}, {0.0f, 0}};
    for (const auto& c : cases) {
        House house({c.fillRate, 0.5f, 5.0f, 3});
        // Sized before the first load, so the vector never reallocates while the callbacks hold
        // references to its elements.
        std::vector<InterstitialResult> results(40);
        for (InterstitialResult& r : results)
            LoadInto(*house.sdk, r);
        // Time stops at 0.45 s, just short of the 0.5 s delay, and the next step takes it to 0.55
        // s, just past it. The two checks together pin the delay from both sides.
        house.world.Seconds(0.45f);
        EXPECT_FALSE(results[0].answered) << "the load delay";
        house.world.Seconds(0.1f);
        int filled = 0;
        for (const InterstitialResult& r : results) {
            EXPECT_TRUE(r.answered);
            filled += r.ad ? 1 : 0;
            // An unfilled load must bring a reason. The fatal assertion guards the line below it,
            // which reads the message out of the optional.
            if (!r.ad) {
                ASSERT_TRUE(r.error.has_value());
                EXPECT_EQ(r.error->message, "No fill.");
            }
        }
        EXPECT_EQ(filled, c.filled) << "fill rate " << c.fillRate;
    }
    // A partial rate fills some and not others, the same way for the same seed.
    std::vector<int> runs;
    for (int run = 0; run < 2; ++run) {
        // The delay is zero here, but one frame still has to run before the answers are read. Both
        // runs use seed 11 in a fresh world, so nothing carries over from the first to the second.
        House house({0.5f, 0.0f, 5.0f, 11});
        std::vector<InterstitialResult> results(40);
        for (InterstitialResult& r : results)
            LoadInto(*house.sdk, r);
        house.world.Frames(1);
        int filled = 0;
        for (const InterstitialResult& r : results)
            filled += r.ad ? 1 : 0;
        runs.push_back(filled);
    }
    // With 40 loads at a rate of one half about 20 should fill. The wide bounds only rule out a
    // rate treated as all or nothing; the repeatability is checked by comparing the two runs.
    EXPECT_GT(runs[0], 5);
    EXPECT_LT(runs[0], 35);
    EXPECT_EQ(runs[0], runs[1]);
}

TEST(HouseAds, ConsoleScriptsChangeTheFillRateAndTheLoadDelay) {
    House house({1.0f, 0.0f, 5.0f, 1});
    house.sdk->Initialize(nullptr); // the start-up's initialisation puts the ads' objects in place
    house.world.Frames(1);
    dk::OperationRegistry& operations = house.world.engine->operations();
    // Arguments reach the operation as text, the way a console script passes them. The result
    // tells whether the type took the call, not whether the value was usable, which is why "soon"
    // and "nan" also give true.
    auto call = [&](const char* op, const char* arg) {
        return operations.CallOnType(*house.world.engine, "HouseAdControls", op, arg);
    };
    ASSERT_TRUE(call("SetFillRate", "0"));
    ASSERT_TRUE(call("SetLoadDelay", "2"));
    EXPECT_TRUE(call("SetLoadDelay", "soon")) << "taken, and ignored";
    EXPECT_TRUE(call("SetFillRate", "nan"));
    InterstitialResult result;
    LoadInto(*house.sdk, result);
    // The 2 s delay is tested at 1.9 s and again at 2.1 s. Had "soon" replaced it with zero, the
    // answer would already be here; had "nan" replaced the zero fill rate, the missing ad below
    // would not be certain.
    house.world.Seconds(1.9f);
    EXPECT_FALSE(result.answered) << "slow load";
    house.world.Seconds(0.2f);
    ASSERT_TRUE(result.answered);
    EXPECT_FALSE(result.ad) << "no fill";
    EXPECT_FLOAT_EQ(house.sdk->settings().loadDelaySeconds, 2.0f);

    ASSERT_TRUE(call("SetFillRate", "7")); // clamped to 1
    // The same result object is used again, so its answered flag is still true from the first
    // load. The check after the wait therefore looks at the ad, which was null until now.
    LoadInto(*house.sdk, result);
    house.world.Seconds(2.1f);
    EXPECT_TRUE(result.ad);
}

TEST(HouseAds, ABannerShowsOnceItHasLoadedAndIsAskedToAndSurvivesSceneLoads) {
    House house({1.0f, 0.5f, 5.0f, 1});
    int loaded = 0;
    dk::BannerListener listener;
    listener.onAdLoaded = [&] { ++loaded; };
    auto banner =
        house.sdk->CreateBannerView("house/banner", dk::AdSize::Banner(), dk::AdPosition::Top, listener);
    banner->LoadAd({});
    // Asking before the ad has arrived is allowed: the request is remembered, and the card appears
    // when the load completes, without a second call.
    banner->Show();
    house.world.Frames(1);
    EXPECT_EQ(house.Find("HouseBanner"), nullptr) << "nothing to show before the ad has loaded";
    house.world.Seconds(0.6f);
    EXPECT_EQ(loaded, 1);
    dk::GameObject* strip = house.Find("HouseBanner");
    ASSERT_NE(strip, nullptr);
    const dk::Rect rect = strip->GetComponent<dk::RectTransform>()->ScreenRect();
    // The 320 x 50 banner is drawn at twice its size here, giving 640 x 100 pixels. Screen y grows
    // upwards, so a card at the top has its max.y at the screen height of 1280.
    EXPECT_NEAR(rect.Size().x, 640.0f, 1.0f) << "320 x 50 on a 720-pixel-wide screen";
    EXPECT_NEAR(rect.Size().y, 100.0f, 1.0f);
    EXPECT_NEAR(rect.max.y, 1280.0f, 1.0f) << "at the top";

    soundads::FirstLevel(house.world.Data(), 1);
    house.world.Load(scenes::kSceneInGameIndex);
    EXPECT_NE(house.Find("HouseBanner"), nullptr) << "the ads outlive the scene";
    const std::vector<dk::Canvas*> canvases = dk::Canvas::RootCanvases(*house.world.engine);
    ASSERT_FALSE(canvases.empty());
    EXPECT_EQ(canvases.back()->gameObject().Name(), "HouseAds") << "drawn above the game";

    // Hiding is immediate, with no frame between the call and the check. The banner is shown again
    // before it is destroyed, so the removal is tested on a visible one.
    banner->Hide();
    EXPECT_EQ(house.Find("HouseBanner"), nullptr);
    banner->Show();
    banner->Destroy();
    house.world.Frames(1);
    // Find also gives null for a card that is only hidden, as the check after Hide shows. This
    // search includes inactive objects and so proves that the card is really gone.
    EXPECT_EQ(house.world.engine->FindIncludingInactive("HouseBanner"), nullptr);
}

// Layouts keep clear of the rectangle a banner reports, so it must be where the card is drawn: in the
// screen's frame, from the moment it is asked to show until it is hidden, on every screen shape.
TEST(HouseAds, ABannerReportsWhereItsCardIsDrawnOnEveryShape) {
    const struct {
        int width, height;
    } shapes[] = {{720, 1280}, {480, 1040}, {1440, 3200}, {768, 1024}, {1280, 720}, {1080, 1080}};
    for (const auto& shape : shapes) {
        SCOPED_TRACE(testing::Message() << shape.width << "x" << shape.height);
        House house({1.0f, 0.5f, 5.0f, 1});
        dk::Engine& engine = *house.world.engine;
        // The screen takes its new shape before any banner exists, so both the reported rectangle
        // and the drawn card are worked out from the same size.
        engine.screen().width = shape.width;
        engine.screen().height = shape.height;
        for (const auto& [size, position] : {std::pair{dk::AdSize::Banner(), dk::AdPosition::Top},
                                             std::pair{dk::AdSize::MediumRectangle(), dk::AdPosition::Top},
                                             std::pair{dk::AdSize::Banner(), dk::AdPosition::Bottom},
                                             std::pair{dk::AdSize::MediumRectangle(), dk::AdPosition::Center}}) {
            auto banner = house.sdk->CreateBannerView("house/banner", size, position, {});
            EXPECT_FALSE(banner->ScreenRect(engine.screen()).has_value()) << "hidden";
            banner->LoadAd({});
            banner->Show();
            // Taken before the load delay has passed and compared with the card drawn afterwards.
            // A layout that made room early must not have to move when the ad arrives.
            const std::optional<dk::Rect> reported = banner->ScreenRect(engine.screen());
            ASSERT_TRUE(reported.has_value()) << "asked to show, before its ad has arrived";
            house.world.Seconds(0.6f);
            dk::GameObject* card = house.Find("HouseBanner");
            ASSERT_NE(card, nullptr);
            const dk::Rect drawn = card->GetComponent<dk::RectTransform>()->ScreenRect();
            EXPECT_NEAR(drawn.min.x, reported->min.x, 0.01f);
            EXPECT_NEAR(drawn.min.y, reported->min.y, 0.01f);
            EXPECT_NEAR(drawn.max.x, reported->max.x, 0.01f);
            EXPECT_NEAR(drawn.max.y, reported->max.y, 0.01f);
            const dk::PixelRect frame = engine.screen().Frame();
            EXPECT_GE(drawn.min.x, frame.x - 0.01f);
            EXPECT_LE(drawn.max.x, frame.x + frame.width + 0.01f);
            banner->Hide();
            EXPECT_FALSE(banner->ScreenRect(engine.screen()).has_value());
            banner->Destroy();
            // The frame lets the destroyed card disappear. The next banner's card has the same
            // name, and the search by name must not find the old one.
            house.world.Frames(1);
        }
    }
}

TEST(HouseAds, AnInterstitialCoversTheScreenUntilThePlayerClosesIt) {
    House house({1.0f, 0.0f, 5.0f, 1});
    InterstitialResult result;
    LoadInto(*house.sdk, result);
    house.world.Frames(1);
    ASSERT_TRUE(result.ad);
    int opened = 0, closed = 0, failed = 0;
    dk::FullScreenListener listener;
    listener.onAdFullScreenContentOpened = [&] { ++opened; };
    listener.onAdFullScreenContentClosed = [&] { ++closed; };
    listener.onAdFullScreenContentFailed = [&](const dk::AdError&) { ++failed; };
    result.ad->SetListener(listener);
    ASSERT_TRUE(result.ad->CanShowAd());
    result.ad->Show();
    // Opening is reported inside Show, so no frame is needed before this check.
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(result.ad->CanShowAd()) << "shown once";

    house.world.Seconds(20.0f);
    EXPECT_EQ(closed, 0) << "it stays until closed";
    EXPECT_EQ(dk::UiHitTest(*house.world.engine, {360.0f, 400.0f}), nullptr) << "the game below gets no taps";
    house.Tap("HouseAdClose");
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(house.Find("HouseFullScreen"), nullptr);

    // The ad was used up by its first showing. This call reports through the failure callback, and
    // the opened count stays at 1.
    result.ad->Show();
    EXPECT_EQ(failed, 1) << "a second showing fails";
    EXPECT_EQ(opened, 1);
}

struct RewardCase {
    const char* name;
    // Measured against the 3 s countdown: 3.2 s is past it and pays once, while 2.5 s is short of
    // it and pays nothing. The half second left over has to cover the two frames of the closing
    // tap.
    float closeAfterSeconds;
    int rewards;
};

// GoogleTest finds this operator by the type's namespace and prints the case by name in its
// messages, not as raw bytes.
std::ostream& operator<<(std::ostream& out, const RewardCase& c) {
    return out << c.name;
}

class HouseRewardedVideo : public ::testing::TestWithParam<RewardCase> {};

TEST_P(HouseRewardedVideo, PaysAfterItsCountdownAndNotWhenClosedEarly) {
    const RewardCase& c = GetParam();
    House house({1.0f, 0.0f, 3.0f, 1});
    std::shared_ptr<dk::RewardedAd> video;
    house.sdk->LoadRewarded(
        "house/rewarded", {},
        [&](std::shared_ptr<dk::RewardedAd> ad, std::optional<dk::AdError>) { video = std::move(ad); });
    house.world.Frames(1);
    ASSERT_TRUE(video);
    int rewards = 0, closed = 0;
    dk::FullScreenListener listener;
    listener.onAdFullScreenContentClosed = [&] { ++closed; };
    video->SetListener(listener);
    house.world.engine->time().timeScale = 0.0f; // the game is paused; the video is not
    video->Show([&](const dk::AdReward&) { ++rewards; });
    EXPECT_EQ(house.Countdown(), "Reward in 3 s - closing now gives nothing");
    house.world.Seconds(c.closeAfterSeconds);
    house.Tap("HouseAdClose");
    EXPECT_EQ(rewards, c.rewards);
    EXPECT_EQ(closed, 1);
    // Even the early case is now well past its countdown, at 2.5 + 5 = 7.5 s. A countdown that
    // kept running after the close would pay here.
    house.world.Seconds(5.0f);
    EXPECT_EQ(rewards, c.rewards) << "nothing after the close";
}

INSTANTIATE_TEST_SUITE_P(HouseAds, HouseRewardedVideo,
                         ::testing::Values(RewardCase{"Watched", 3.2f, 1},
                                           RewardCase{"ClosedEarly", 2.5f, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The manager with the house ads, as the desktop game runs them.
TEST(HouseAds, TheManagerShowsAnInterstitialAndPaysAVideoInTheSingleplayerScene) {
    House house({1.0f, 0.5f, 2.0f, 1});
    // A known starting balance makes the payment exact: one watched video adds 80, so 10 becomes
    // 90 at the end.
    house.world.Data().iDiamond = 10;
    soundads::FirstLevel(house.world.Data(), 1);
    house.world.Load(scenes::kSceneInGameIndex);
    PelvarManager::Instance()->InitPelvar();
    house.world.Seconds(1.5f); // initialisation, then the loads
    ASSERT_TRUE(house.world.Data().bIsRewardADLoad);

    PelvarManager::Instance()->BannerView(true);
    house.world.Frames(1);
    EXPECT_NE(house.Find("HouseBanner"), nullptr);

    int continued = 0;
    // The continuation runs on the close and not on this call. After the tap one more frame is
    // run, so that the close can reach the manager before the count is read.
    ASSERT_TRUE(PelvarManager::Instance()->ShowInterstitial([&] { ++continued; }));
    house.world.Frames(1);
    EXPECT_NE(house.Find("HouseFullScreen"), nullptr);
    house.Tap("HouseAdClose");
    house.world.Frames(1);
    EXPECT_EQ(continued, 1);

    ASSERT_TRUE(PelvarManager::Instance()->ShowRewardAd());
    // The countdown is 2 s in this world, so 2.2 s is enough to earn the reward before the close.
    house.world.Seconds(2.2f);
    house.Tap("HouseAdClose");
    house.world.Frames(1);
    EXPECT_EQ(house.world.Data().iDiamond, 90);
    // Closing the video starts the next load, which takes 0.5 s. One second leaves room for it,
    // and the flag must be up again by then.
    house.world.Seconds(1.0f);
    EXPECT_TRUE(house.world.Data().bIsRewardADLoad) << "the next video has loaded";
}

} // namespace
