// The result screens of the single-player scene: their numbers, the paid continue with its rising
// price and its countdown of 501/60 s at any frame rate, the diamond-shortage popups, the rewarded-video
// button and the upgrade icons.

#include "menu/InappListener.h"
#include "platform/host/DesktopHost.h"
#include "platform/store/FakeStore.h"
#include "platform/store/InappManager.h"
#include "platform/ui/Button.h"
#include "play/ChallengeTables.h"
#include "tests/play/challenge_fixture.h"

namespace {

using challengetest::Level;

// Plays short single-player levels to their time-out and checks what the result screen shows,
// charges and credits. Each test hands Level a function that writes the game data, runs to the
// screen with PlayToResult, then presses buttons by object name and reads texts, data and sound
// counts back. The bar value continueTime links many of the tests: it sinks from 1 while the offer
// stands, returns to 1 when the offer is taken or runs out, and stands still while the shortage
// popup is open. Setups call ShortLevel first, so half a second on the clock brings the time-out
// soon.
void ShortLevel(hDataManager& data) {
    data.fLeftTime = 0.5f;
}

// A failed level with the given diamonds.
std::function<void(hDataManager&)> FailWith(int diamonds) {
    // Captures diamonds by value, because the returned function runs after this call has ended and
    // a reference would then point at a dead parameter.
    return [diamonds](hDataManager& data) {
        ShortLevel(data);
        data.iDiamond = diamonds;
    };
}

// The next time-out after a continue, through its blinking, to the result.
void PlayToNextResult(Level& level) {
    // 900 frames are 15 s at 60 frames per second, enough for the 11 s of a continue and the
    // blinking after them. A failed ASSERT leaves only this helper, so the calling test would
    // still run on to its next line.
    ASSERT_TRUE(level.FramesUntil([&] { return level.Shown("resultPanel"); }, 60 * 15));
}

TEST(ResultContinue, FirstContinueCostsFourHundredAndGivesElevenSeconds) {
    Level level(FailWith(400));
    level.PlayToResult();
    EXPECT_EQ(level.TextOf("ContinuePrice"), "400");
    EXPECT_EQ(level.Data().continueCost, 400);
    // Lets the bar sink to about 1 - 30 * 0.002 = 0.94, so that the full bar read after the press
    // proves a refill.
    level.Frames(30);
    ASSERT_TRUE(level.Click("ContinueButton"));

    hDataManager& data = level.Data();
    EXPECT_EQ(data.iDiamond, 0);
    // The count is the number of the next offer and not of the continues paid: it stands at 1
    // before the first one, so one payment makes it 2.
    EXPECT_EQ(data.diaContinueCount, 2);
    EXPECT_EQ(data.fLeftTime, 11.0f);
    EXPECT_TRUE(data.bTimeCountStart);
    EXPECT_FALSE(data.bIsPopup);
    EXPECT_EQ(data.continueTime, 1.0f);
    EXPECT_EQ(level.TimeScale(), 1.0f);
    EXPECT_FALSE(level.Shown("resultPanel"));
    EXPECT_EQ(level.Saved()->iDiamond, 0);
    EXPECT_EQ(level.Plays("Audio/1"), 1);

    // The same level goes on: the ten-second ticks sound again from 9 down, then the next fail offers
    // the next price with a full bar.
    const int ticks = level.Plays("Audio/12");
    PlayToNextResult(level);
    // Ten ticks are the seconds 9 down to 0. The earlier count is taken off, since the first run
    // of the clock may have ticked too.
    EXPECT_EQ(level.Plays("Audio/12") - ticks, 10);
    EXPECT_TRUE(level.Shown("failResult"));
    EXPECT_TRUE(level.Shown("continueObj"));
    EXPECT_FALSE(level.Shown("retryObj"));
    EXPECT_EQ(level.TextOf("ContinuePrice"), "600");
    EXPECT_EQ(level.Data().continueTime, 1.0f);
}

TEST(ResultContinue, PricesRiseWithEveryContinueOfTheRun) {
    Level level(FailWith(10000));
    level.PlayToResult();
    // The price goes up by 200 a time and stays at 1000 from the fourth continue on. The five cost
    // 3800 together, so 10000 diamonds cover them and no shortage popup gets in the way.
    const int32_t prices[] = {400, 600, 800, 1000, 1000};
    int32_t diamonds = 10000;
    for (int32_t price : prices) {
        SCOPED_TRACE("price " + std::to_string(price));
        EXPECT_EQ(level.TextOf("ContinuePrice"), hDataManager::MakeCommaNum(price));
        ASSERT_TRUE(level.Click("ContinueButton"));
        diamonds -= price;
        EXPECT_EQ(level.Data().iDiamond, diamonds);
        PlayToNextResult(level);
    }
    EXPECT_EQ(level.Data().diaContinueCount, 6);
}

TEST(ResultContinue, ACountOfZeroOffersNothingAndShowsTheFirstPrice) {
    // Zero and a negative count lead to different texts: 0 puts the first price there, while -2
    // leaves the stored continueCost showing.
    for (int count : {0, -2}) {
        SCOPED_TRACE("count " + std::to_string(count));
        Level level([count](hDataManager& data) {
            ShortLevel(data);
            // Enough for either price, so an unchanged balance means that the press charged
            // nothing, not that the player had too little.
            data.iDiamond = 5000;
            data.diaContinueCount = count;
            data.continueCost = 777;
        });
        level.PlayToResult();
        EXPECT_EQ(level.TextOf("ContinuePrice"), count == 0 ? "400" : "777");
        level.Frames(10);
        ASSERT_TRUE(level.Click("ContinueButton"));
        EXPECT_EQ(level.Data().iDiamond, 5000);
        EXPECT_EQ(level.Data().continueTime, 1.0f) << "the bar is full again";
        EXPECT_TRUE(level.Shown("resultPanel"));
    }
}

TEST(ResultContinue, TooFewDiamondsOpenTheShortageQuestionAndTheBarStandsStill) {
    Level level(FailWith(399));
    level.PlayToResult();
    level.Frames(20);
    ASSERT_TRUE(level.Click("ContinueButton"));
    EXPECT_EQ(level.Data().iDiamond, 399);
    // A refused continue must not move the count on, or the player would find the next price, 600,
    // after buying diamonds.
    EXPECT_EQ(level.Data().diaContinueCount, 1);
    EXPECT_TRUE(level.Shown("_DiaLackPanel"));
    EXPECT_TRUE(level.Shown("_DiaLackPopup"));
    EXPECT_FALSE(level.Shown("_DiaBuyPopup"));
    EXPECT_EQ(level.Plays("Audio/10"), 1);
    // 600 frames are more than the 502 that would end a running offer, so continueObj still
    // showing means that the popup holds the countdown.
    level.Frames(600);
    EXPECT_EQ(level.Data().continueTime, 1.0f) << "full, and standing still";
    EXPECT_TRUE(level.Shown("continueObj"));

    ASSERT_TRUE(level.Click("DiaLackYes"));
    EXPECT_FALSE(level.Shown("_DiaLackPopup"));
    EXPECT_TRUE(level.Shown("_DiaBuyPopup"));
    for (int pack = 0; pack < 6; ++pack)
        ASSERT_TRUE(level.Click("DiaPack" + std::to_string(pack)));
    // A press sends one message to the host, with the pack's index in the middle field. It credits
    // nothing itself; the diamonds come with the host's answer.
    EXPECT_EQ(level.Host().TakeNewMessages(),
              (std::vector<std::string>{"125|0|0", "125|1|0", "125|2|0", "125|3|0", "125|4|0", "125|5|0"}));
    EXPECT_TRUE(level.Shown("_DiaBuyPopup")) << "the list stays open while the host buys";

    // A bought pack arrives through the host; the player presses continue again.
    level.engine->operations().CallOnObjectNamed(*level.engine, "hNetworkMessage", "RecvInappPurchase", "0");
    // The argument "0" is the index of the first pack, worth 500 here: 399 + 500 = 899.
    EXPECT_EQ(level.Data().iDiamond, 899);
    ASSERT_TRUE(level.Click("BuyPopupClose"));
    EXPECT_FALSE(level.Shown("_DiaLackPanel"));
    level.Frames(10);
    EXPECT_NEAR(level.Data().continueTime, 1.0f - 10 * 0.002f, 1e-5f) << "the countdown goes on from full";
    ASSERT_TRUE(level.Click("ContinueButton"));
    EXPECT_EQ(level.Data().iDiamond, 499);
}

// On the desktop the host runs a pack purchase through the store wrapper, as the menu's shop does: the
// store hears the pack's product code, and only a confirmed purchase is credited, once.
TEST(ResultContinue, OnTheDesktopThePacksGoThroughTheStoreAndOnlyABoughtPackIsCredited) {
    Level level(FailWith(399));
    // Host, store and manager are in place before the level is played, so the pack presses find
    // them. The codes stand in the order of the pack buttons, so a button's index picks its
    // product.
    dk::InstallDesktopHost(*level.engine);
    auto store = std::make_shared<dk::FakeStore>();
    dk::InstallStore(*level.engine, store);
    const std::vector<std::string> codes = level.Data().sInappCodeList;
    dk::InappManager::Instance().Initialize(codes, std::make_shared<InappListener>(),
                                            dk::InappManager::kStoreGooglePlay);
    level.PlayToResult();
    ASSERT_TRUE(level.Click("ContinueButton"));
    ASSERT_TRUE(level.Click("DiaLackYes"));

    ASSERT_TRUE(level.Click("DiaPack3"));
    ASSERT_TRUE(level.Click("DiaPack5"));
    EXPECT_EQ(store->purchases, (std::vector<std::string>{codes[3], codes[5]}));
    // Both purchases are open at this point and end differently, so a credit for the cancelled one
    // as well would show in the balance.
    store->CompletePurchase(codes[3]);
    store->FailPurchase(codes[5], dk::PurchaseError::UserCancelled);
    level.Frames(1);
    EXPECT_EQ(level.Data().iDiamond, 399 + 6000) << "the bought pack once, the cancelled one not at all";
    EXPECT_EQ(level.Saved()->iDiamond, 399 + 6000);
    EXPECT_TRUE(level.Shown("_DiaBuyPopup")) << "the list stays open after a purchase";

    // A pack index the store has no product for reaches no store and credits nothing.
    for (const char* message : {"125|6|0", "125|-1|0", "125|x|0"})
        dk::HostOf(*level.engine).CallActivity(dk::host_method::kGetCSMessage, message);
    // The messages above carry 6, which is one past the last pack, a negative index and one that
    // is no number. The frame gives a late credit the chance to show up.
    level.Frames(1);
    EXPECT_EQ(store->purchases.size(), 2u);
    EXPECT_EQ(level.Data().iDiamond, 399 + 6000);

    ASSERT_TRUE(level.Click("BuyPopupClose"));
    ASSERT_TRUE(level.Click("ContinueButton"));
    EXPECT_EQ(level.Data().iDiamond, 399 + 6000 - 400) << "the continue is paid from the bought pack";
    EXPECT_FALSE(level.Shown("resultPanel"));
}

TEST(ResultContinue, TheShortageQuestionClosesWithItsNoButton) {
    Level level(FailWith(0));
    level.PlayToResult();
    ASSERT_TRUE(level.Click("ContinueButton"));
    ASSERT_TRUE(level.Click("DiaLackNo"));
    EXPECT_FALSE(level.Shown("_DiaLackPanel"));
    EXPECT_TRUE(level.Shown("continueObj"));
}

TEST(ResultCountdown, CountsFramesAtTimeScaleZeroAndEndsOnTheFrameAfter501Steps) {
    Level level(ShortLevel);
    level.PlayToResult();
    // Scaled time stands still at time scale 0, so a countdown built on it would never end; the
    // bar has to count without it.
    ASSERT_EQ(level.TimeScale(), 0.0f);
    ASSERT_EQ(level.Data().continueTime, 1.0f);
    dk::Image* bar = level.Object("ContinueBarFill")->GetComponent<dk::Image>();
    level.Frames(250);
    EXPECT_NEAR(level.Data().continueTime, 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(bar->fillAmount, level.Data().continueTime);
    // 250 + 251 steps take 501 * 0.002 = 1.002 off the bar, so it has just gone below zero. The
    // offer is still there, since the end is noticed on the next frame, which also fills the bar
    // again.
    level.Frames(251); // 501 steps
    EXPECT_LT(level.Data().continueTime, 0.0f);
    EXPECT_TRUE(level.Shown("continueObj"));
    level.Frames(1);
    EXPECT_FALSE(level.Shown("continueObj"));
    EXPECT_TRUE(level.Shown("retryObj"));
    EXPECT_EQ(level.Data().continueTime, 1.0f);
}

// The offer lasts 501/60 s (about 8.35 s) of real time at every frame rate, also while paused.
class ResultCountdownRate : public ::testing::TestWithParam<int> {};

// 8.35 s are about 250 frames at 30 per second and 2004 at 240, so a bar that lost a fixed amount
// per frame would pass at 60 and fail at the other rates.
TEST_P(ResultCountdownRate, LastsTheSameInSeconds) {
    const int fps = GetParam();
    const float frame = 1.0f / static_cast<float>(fps);
    Level level(ShortLevel);
    level.PlayToResult();
    ASSERT_EQ(level.TimeScale(), 0.0f);
    ASSERT_EQ(level.Data().continueTime, 1.0f);
    int frames = 0;
    while (level.Shown("continueObj") && frames < 240 * 20) {
        level.Frames(1, frame);
        ++frames;
    }
    EXPECT_TRUE(level.Shown("retryObj"));
    // 501 steps of a 60-Hz frame, then the end on the frame after: within a 60-Hz frame at any rate.
    EXPECT_NEAR(static_cast<float>(frames) * frame, 501.0f / 60.0f, 1.0f / 60.0f + frame)
        << fps << " frames per second";
}

INSTANTIATE_TEST_SUITE_P(FrameRates, ResultCountdownRate, ::testing::Values(30, 60, 90, 120, 144, 240));

TEST(ResultCountdown, TheCloseButtonEndsTheOfferTwoFramesLater) {
    Level level(ShortLevel);
    level.PlayToResult();
    level.Frames(100);
    ASSERT_TRUE(level.Click("ContinueCloseButton"));
    // The button sets 0, but the offer ends below 0. The first frame takes the bar to about
    // -0.002, and the second one sees that and swaps the panels.
    EXPECT_EQ(level.Data().continueTime, 0.0f);
    EXPECT_EQ(level.Plays("Audio/1"), 1);
    level.Frames(1);
    EXPECT_TRUE(level.Shown("continueObj"));
    level.Frames(1);
    EXPECT_TRUE(level.Shown("retryObj"));
}

// --- numbers -------------------------------------------------------------------------------------------

TEST(ResultNumbers, FiftyGoalsInStageOneAtBonusOneShowHundredAndFiveAndCreditHundredAndFour) {
    Level level([](hDataManager& data) {
        ShortLevel(data);
        data.iCoin = 0;
        data.iGoalCount = 50;
        data.iBonusCoinUP = 1;
        data.iStageOneMaxScore = 321;
        data.iSaveScore = 23;
    });
    level.PlayToResult();
    level.Frames(2); // first frames of the result displays, then a frame of theirs
    EXPECT_EQ(level.TextOf("FailScoreText"), "23");
    EXPECT_EQ(level.TextOf("FailBestText"), "321");
    // In stage one a goal is worth 2 coins, so 50 goals give 100. The bonus has its own text and
    // is not added in here.
    EXPECT_EQ(level.TextOf("FailCoinText"), "100");
    EXPECT_EQ(level.TextOf("FailBonusText"), "+ 5");
    EXPECT_EQ(level.TextOf("FailTargetText"), "30");
    // The exit button is reached by way of the closed offer, which takes two frames to give way.
    // The coins are read after that press.
    ASSERT_TRUE(level.Click("ContinueCloseButton"));
    level.Frames(2);
    ASSERT_TRUE(level.Click("FailExitButton"));
    EXPECT_EQ(level.Data().iCoin, 104);
}

TEST(ResultNumbers, TextsFollowTheGameStateEveryFrame) {
    Level level(ShortLevel);
    level.PlayToResult();
    level.Frames(2);
    // These values change after the texts were first filled, so a screen that took them once would
    // still show the old ones. 7 goals give 14 coins.
    level.Data().iGoalCount = 7;
    level.Goal()->Score = 1234;
    level.Frames(1);
    EXPECT_EQ(level.TextOf("FailCoinText"), "14");
    EXPECT_EQ(level.TextOf("FailBonusText"), "+ 0");
    EXPECT_EQ(level.TextOf("FailScoreText"), "1234");
}

struct TargetCase {
    int level;
    int score;
    const char* shown;
};

TEST(ResultNumbers, TheTargetIsTheLevelsAfterAFailAndTheNextOnesAfterASuccess) {
    // Level 5, for example, has a target of 220. With 100 it fails and shows 220; with exactly 220
    // it passes and shows 280, the target of level 6.
    const TargetCase cases[] = {{1, 0, "30"},    {1, 30, "65"},   {5, 100, "220"}, {5, 220, "280"},
                                {6, 280, "340"}, {7, 100, "340"}, {7, 340, "400"}, {12, 0, "640"}};
    for (const TargetCase& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " score " + std::to_string(c.score));
        Level level([&c](hDataManager& data) {
            ShortLevel(data);
            data.iStageLevel = c.level;
            // The target has to be set along with the level number, or the time-out would judge
            // the score by the target of another level.
            data.iPurposeScore = challenge::TargetOfLevel(c.level);
            data.iSaveScore = c.score;
        });
        level.PlayToResult();
        const bool passed = c.score >= challenge::TargetOfLevel(c.level);
        EXPECT_EQ(level.TextOf(passed ? "SuccessTargetText" : "FailTargetText"), c.shown);
        if (passed) {
            EXPECT_EQ(level.TextOf("SuccessLevelText"), std::to_string(c.level));
        }
    }
}

TEST(ResultNumbers, NoStageShowsTheStandInBestAndNoCoins) {
    Level level([](hDataManager& data) {
        ShortLevel(data);
        data.iStageKind = 0;
        // Goals are needed here, since without them a paying stage would show 0 coins too.
        data.iGoalCount = 5;
    });
    level.PlayToResult();
    level.Frames(2);
    EXPECT_EQ(level.TextOf("FailBestText"), "999");
    EXPECT_EQ(level.TextOf("FailCoinText"), "0");
    EXPECT_EQ(level.TextOf("FailBonusText"), "+ 0");
}

TEST(ResultNumbers, TheBestShownAfterAContinueIsTheOneRaisedAtItsOwnTimeOut) {
    Level level([](hDataManager& data) {
        ShortLevel(data);
        data.iDiamond = 400;
        data.iStageOneMaxScore = 0;
    });
    level.Goal()->Score = 4;
    level.PlayToResult();
    EXPECT_EQ(level.TextOf("FailBestText"), "4");
    ASSERT_TRUE(level.Click("ContinueButton"));
    // The first time-out has raised the best to 4. The higher score comes in the continued run, so
    // 9 is shown only if the second time-out raises the best again and the text follows.
    level.Goal()->Score = 9;
    PlayToNextResult(level);
    EXPECT_EQ(level.TextOf("FailBestText"), "9");
}

// --- upgrade icons and the rewarded-video button --------------------------------------------------------

TEST(ResultIcons, EachUpgradeLevelShowsItsShopPicture) {
    // ball and size go from 0 to 3 and bonus from 0 to 5; the highest level of each has a picture
    // named max instead of a number.
    struct Case {
        int ball, size, bonus;
        const char* ballPicture;
        const char* sizePicture;
        const char* bonusPicture;
    };
    const Case cases[] = {
        {0, 0, 0, "UI/3_shop/shop_up_ball_lv0", "UI/3_shop/shop_up_size_lv0", "UI/3_shop/shop_up_coin_lv0"},
        {1, 2, 3, "UI/3_shop/shop_up_ball_lv1", "UI/3_shop/shop_up_size_lv2", "UI/3_shop/shop_up_coin_lv3"},
        {2, 1, 4, "UI/3_shop/shop_up_ball_lv2", "UI/3_shop/shop_up_size_lv1", "UI/3_shop/shop_up_coin_lv4"},
        {3, 3, 5, "UI/3_shop/shop_up_ball_max", "UI/3_shop/shop_up_size_max", "UI/3_shop/shop_up_coin_max"},
        // Out of range: the scene's own pictures stay.
        {4, -1, 6, "UI/3_shop/shop_up_ball_lv0", "UI/3_shop/shop_up_size_lv0", "UI/3_shop/shop_up_coin_lv0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ball) + "/" + std::to_string(c.size) + "/" + std::to_string(c.bonus));
        Level level([&c](hDataManager& data) {
            ShortLevel(data);
            data.iBallNumUP = c.ball;
            data.iRimSizeUP = c.size;
            data.iBonusCoinUP = c.bonus;
        });
        level.PlayToResult();
        level.Frames(1);
        EXPECT_EQ(level.PictureOf("FailBallUpIcon"), c.ballPicture);
        EXPECT_EQ(level.PictureOf("FailSizeUpIcon"), c.sizePicture);
        EXPECT_EQ(level.PictureOf("FailBonusUpIcon"), c.bonusPicture);
    }
}

TEST(ResultRewardButton, UsableOnlyWithAVideoAndDisabledOncePressed) {
    for (bool loaded : {false, true}) {
        SCOPED_TRACE(loaded ? "video ready" : "no video");
        Level level(ShortLevel, true);
        level.Data().bIsRewardADLoad = loaded;
        level.PlayToResult();
        level.Frames(1);
        dk::Button* button = level.Object("FailRewardAD")->GetComponent<dk::Button>();
        EXPECT_EQ(button->Interactable(), loaded);
        if (!loaded)
            continue;
        ASSERT_TRUE(level.Click("FailRewardAD"));
        EXPECT_FALSE(level.Data().bIsRewardADLoad);
        EXPECT_FALSE(button->Interactable());
        dk::FakeAdSdk::FullScreen* video = level.ads->LastAd(dk::FakeAdSdk::Format::Rewarded);
        ASSERT_NE(video, nullptr);
        EXPECT_EQ(video->showCalls, 1);
        level.Data().bIsRewardADLoad = true; // the next video has loaded
        // A button that merely copied the flag would become usable again now; five frames give
        // that the time to happen.
        level.Frames(5);
        EXPECT_FALSE(button->Interactable()) << "disabled for the rest of this result screen";
    }
}

// --- sound off -------------------------------------------------------------------------------------------

TEST(ResultSound, WithSoundOffNoButtonOfTheResultOrItsPopupsMakesASound) {
    Level level([](hDataManager& data) {
        ShortLevel(data);
        data.bIsSound = false;
        // Below the price of 400, so both presses of ContinueButton open the shortage question and
        // do not resume the level.
        data.iDiamond = 100;
    });
    level.PlayToResult();
    const size_t plays = level.Audio().Plays().size();
    // The order is a path through the popups: continue opens the question, yes opens the list,
    // closing it leads back to the offer, and the second continue brings the question up again for
    // the no button.
    for (const char* button : {"ContinueButton", "DiaLackYes", "DiaPack2", "BuyPopupClose", "ContinueButton",
                               "DiaLackNo", "ContinueCloseButton"})
        ASSERT_TRUE(level.Click(button)) << button;
    level.Frames(2);
    ASSERT_TRUE(level.Click("FailRetryButton"));
    EXPECT_EQ(level.Audio().Plays().size(), plays);
}

} // namespace
