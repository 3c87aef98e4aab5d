// Daily reward, gift countdown, double-coin event, the blinking sign and the reward code.

#include "menu/EveryDayPopup.h"
#include "platform/kit/FakeKit.h"
#include "platform/ui/Graphic.h"
#include "tests/menu/MenuFixture.h"
#include "tests/state/StateTestSupport.h"

#include <cmath>
#include <functional>
#include <gmock/gmock.h>
#include <limits>
#include <map>

namespace {

using menutest::kNoon;
using menutest::Menu;
using menutest::MenuOptions;
using ::testing::HasSubstr;

// The sum is done on total seconds, so it carries over minutes, days, months and years, and
// negative amounts go back: kNoon with -(9 * 60 + 55) gives 11:50:05 of the same day.
dk::DateTime Plus(const dk::DateTime& t, long long seconds) {
    return dk::DateTime::FromSeconds(t.ToSeconds() + seconds);
}

// The game state keeps the moment as six separate numbers. The due flag bIsGiftTime is not touched
// here, so a test that needs the countdown running clears it itself.
void SetGiftReceipt(hDataManager& d, const dk::DateTime& t) {
    d.iGiftRecv_Year = t.year;
    d.iGiftRecv_Month = t.month;
    d.iGiftRecv_Day = t.day;
    d.iGiftRecv_hour = t.hour;
    d.iGiftRecv_min = t.minute;
    d.iGiftRecv_sec = t.second;
}

// The fields are copied without a check, which lets a test store a date that does not exist, such
// as 31 February.
void SetEventEnd(hDataManager& d, const dk::DateTime& t) {
    d.iEventEnd_Year = t.year;
    d.iEventEnd_Month = t.month;
    d.iEventEnd_Day = t.day;
    d.iEventEnd_hour = t.hour;
    d.iEventEnd_min = t.minute;
    d.iEventEnd_sec = t.second;
}

// Builds the save-file entries of one moment, for example GiftRecvYear to GiftRecvSec for the
// prefix "GiftRecv". Tests that write a save file before the menu starts use this, so the game's
// own loading reads the values; the setters above change the state after loading.
std::map<std::string, std::string> Moment(const std::string& prefix, const dk::DateTime& t) {
    return {{prefix + "Year", std::to_string(t.year)},  {prefix + "Month", std::to_string(t.month)},
            {prefix + "Day", std::to_string(t.day)},    {prefix + "Hour", std::to_string(t.hour)},
            {prefix + "Min", std::to_string(t.minute)}, {prefix + "Sec", std::to_string(t.second)}};
}

// --- daily reward ------------------------------------------------------------------------------------

MenuOptions DailyDue(int day) {
    MenuOptions options;
    options.claimedToday = false;
    // The day is captured by value, because the function object is called after DailyDue has
    // returned.
    options.setUp = [=](hDataManager& d) {
        d.iEveryDay = day;
        d.iCoin = 1000;
        d.iMaxCoin = 1000;
        d.iDiamond = 100;
        // The last claim is put on 14 May, one day before the fixture's default clock, so the
        // reward is due when the menu loads. The round balances make the credits easy to read off.
        d.iRecentYear = 2024;
        d.iRecentMonth = 5;
        d.iRecentDay = 14; // yesterday
    };
    return options;
}

TEST(MenuDaily, EachDayOfTheCycleGrantsItsRewardAndAdvances) {
    struct Case {
        int day;
        int64_t coins;
        int32_t diamonds;
        int next;
    };
    // The columns are the stored day, the coins and diamonds it grants, and the day stored
    // afterwards. Day 7 wraps to 1. A stored 0 or 9 is accepted by the button but credits nothing
    // and goes to 1.
    const Case cases[] = {
        {1, 500, 0, 2},  {2, 700, 0, 3}, {3, 0, 100, 4}, {4, 800, 0, 5}, {5, 1000, 0, 6},
        {6, 2000, 0, 7}, {7, 0, 300, 1}, {0, 0, 0, 1},   {9, 0, 0, 1}}; // days outside the cycle grant
                                                                        // nothing and restart it
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        Menu menu(DailyDue(c.day));
        ASSERT_TRUE(menu.Shown("EveryDayPanel")) << "not claimed today";
        ASSERT_TRUE(menu.Click("EveryDayOkBt"));
        const hDataManager& d = menu.Data();
        EXPECT_EQ(d.iCoin, 1000 + c.coins);
        EXPECT_EQ(d.iDiamond, 100 + c.diamonds);
        EXPECT_EQ(d.iEveryDay, c.next);
        // The claim must store the date of the clock, which replaces the 14 May set by DailyDue;
        // this date is what blocks a second claim on the same day.
        EXPECT_EQ(d.iRecentYear, 2024);
        EXPECT_EQ(d.iRecentMonth, 5);
        EXPECT_EQ(d.iRecentDay, 15);
        EXPECT_THAT(menu.SaveFile(), HasSubstr("<EveryDay>" + std::to_string(c.next) + "</EveryDay>"));
        EXPECT_THAT(menu.SaveFile(), HasSubstr("<RecentDay>15</RecentDay>"));
        EXPECT_FALSE(menu.Shown("EveryDayPanel")) << "the button closes the popup after the claim";
        // The second visit rebuilds the scene over the same game state, so the popup has to decide
        // again from the date just stored.
        menu.Load();
        EXPECT_FALSE(menu.Shown("EveryDayPanel")) << "claimed today: not shown again";
    }
}

TEST(MenuDaily, ANewGameShowsDayOneAndTheNextDayComesBack) {
    MenuOptions options;
    options.claimedToday = false; // a new game stores day 0
    Menu menu(options);
    ASSERT_EQ(menu.Data().iRecentDay, 0);
    ASSERT_TRUE(menu.Shown("EveryDayPanel"));
    ASSERT_TRUE(menu.Click("EveryDayOkBt"));
    // 1500 is the 1000 coins a new game starts with plus the 500 of day one.
    EXPECT_EQ(menu.Data().iCoin, 1500);
    EXPECT_EQ(menu.Data().iEveryDay, 2);
    // Exactly 24 hours later the date is 16 May, one day after the claim.
    menu.engine->clock().Set(Plus(kNoon, 24 * 3600));
    menu.Load();
    EXPECT_TRUE(menu.Shown("EveryDayPanel")) << "a new day";
}

// Both lists are indexed by frame first and by mark second. Marks count from 0 here, while the
// objects are named GotIt_1 to GotIt_7, so index 2 is GotIt_3.
struct MarkTrace {
    std::vector<std::vector<float>> scales; // per frame, the x scale of the seven marks
    std::vector<std::vector<bool>> shown;
};

// Records the marks before each frame is run, so entry 0 is the state the caller handed over, and
// the result of the last frame run is not in the trace.
MarkTrace TraceMarks(Menu& menu, int frames) {
    MarkTrace trace;
    for (int f = 0; f < frames; ++f) {
        std::vector<float> scales;
        std::vector<bool> shown;
        for (int i = 1; i <= 7; ++i) {
            scales.push_back(menu.Object("GotIt_" + std::to_string(i))->transform().localScale.x);
            shown.push_back(menu.Shown("GotIt_" + std::to_string(i)));
        }
        trace.scales.push_back(scales);
        trace.shown.push_back(shown);
        menu.Frames(1);
    }
    return trace;
}

// The mark starts at scale 2 and loses 0.05 a frame after about 30 still frames. Reaching 1 takes
// another 20, so 80 frames leave about 30 to show that it stays there.
TEST(MenuDaily, OnDayOneOnlyTheFirstMarkPopsAtThreePerSecond) {
    Menu menu(DailyDue(1));
    EveryDayPopup& popup = *menu.engine->FindObjectOfType<EveryDayPopup>();
    EXPECT_EQ(popup.everydayNum, 1);
    EXPECT_EQ(menu.Object("GotIt_1")->transform().localScale, glm::vec3(2.0f, 2.0f, 1.0f));
    EXPECT_EQ(menu.Object("GotIt_1")->GetComponent<dk::Graphic>()->color, dk::Color32(255, 235, 4, 255));
    const MarkTrace trace = TraceMarks(menu, 80);
    // Still for half a second, then 3 per second (0.05 a frame) down to exactly 1.
    int firstMove = -1;
    for (size_t f = 1; f < trace.scales.size(); ++f)
        if (trace.scales[f][0] != trace.scales[f - 1][0]) {
            if (firstMove < 0)
                firstMove = static_cast<int>(f);
            const float step = trace.scales[f - 1][0] - trace.scales[f][0];
            // The step that lands on 1 may be cut short, so the rate is checked only while the
            // mark is still larger than 1.
            if (trace.scales[f][0] > 1.0f)
                EXPECT_NEAR(step, 3.0f / 60.0f, 1e-4) << "frame " << f;
        }
    // Half a second is 30 frames at 60 a second; two frames either way are allowed for where the
    // trace begins.
    EXPECT_NEAR(firstMove, 30, 2) << "frames before the marks move";
    EXPECT_EQ(trace.scales.back()[0], 1.0f);
    EXPECT_TRUE(popup.isFinish);
    for (int i = 1; i < 7; ++i)
        EXPECT_FALSE(trace.shown.back()[static_cast<size_t>(i)]) << "only mark 0 is shown";
}

// With day 3 stored, the marks of days 1 and 2 are replayed first and today's comes last, each at
// its own rate. The trace is long enough for the three to finish one after another.
TEST(MenuDaily, PastDaysPopQuicklyAndTodaySlowly) {
    Menu menu(DailyDue(3));
    EveryDayPopup& popup = *menu.engine->FindObjectOfType<EveryDayPopup>();
    const MarkTrace trace = TraceMarks(menu, 140);
    // The rate of each mark while it shrinks: 7 and 6 for the past days, 2 for today.
    const float rates[] = {7.0f, 6.0f, 2.0f};
    for (int mark = 0; mark < 3; ++mark) {
        bool seen = false;
        for (size_t f = 1; f < trace.scales.size(); ++f) {
            const float before = trace.scales[f - 1][static_cast<size_t>(mark)];
            const float after = trace.scales[f][static_cast<size_t>(mark)];
            // Frames where the mark stands still, and the last step that stops at 1, say nothing
            // about the rate and are passed over. For the first mark a full step is 7 / 60, about
            // 0.117.
            if (after < before && after > 1.0f) {
                EXPECT_NEAR(before - after, rates[mark] / 60.0f, 1e-4) << "mark " << mark;
                seen = true;
            }
        }
        // Without this check a mark that never moved would pass, because the loop above would have
        // compared nothing.
        EXPECT_TRUE(seen) << "mark " << mark << " shrank";
        EXPECT_EQ(trace.scales.back()[static_cast<size_t>(mark)], 1.0f);
    }
    // One after another: mark 1 appears only once mark 0 has settled.
    for (size_t f = 0; f < trace.scales.size(); ++f)
        if (trace.shown[f][1])
            EXPECT_EQ(trace.scales[f][0], 1.0f) << "frame " << f;
    EXPECT_TRUE(popup.isFinish);
    EXPECT_EQ(popup.GotItnum, 3);
    EXPECT_THAT(trace.shown.back(), ::testing::ElementsAre(true, true, true, false, false, false, false));
    // Today's mark is tinted yellow, while those of past days stay white.
    EXPECT_EQ(menu.Object("GotIt_3")->GetComponent<dk::Graphic>()->color, dk::Color32(255, 235, 4, 255));
    EXPECT_EQ(menu.Object("GotIt_1")->GetComponent<dk::Graphic>()->color, glm::vec4(1.0f));
}

// --- gift --------------------------------------------------------------------------------------------

TEST(MenuGift, TheCountdownReachesTenMinutesAndKeepsItsLastText) {
    MenuOptions options;
    options.setUp = [](hDataManager& d) {
        // The receipt lies 9 minutes 55 seconds back, so five seconds of the ten minutes are left
        // when the menu opens.
        SetGiftReceipt(d, Plus(kNoon, -(9 * 60 + 55)));
        d.bIsGiftTime = false;
    };
    Menu menu(options);
    EXPECT_EQ(menu.TextOf("GiftTimeText"), "00:05");
    EXPECT_EQ(menu.Data().iGiftTime_min, 0);
    EXPECT_EQ(menu.Data().iGiftTime_sec, 5);
    // Either outcome is fine here: the click may be refused, or it may be taken without opening
    // the panel. What must not happen is both a click and a panel.
    EXPECT_FALSE(menu.Click("GiftBt") && menu.Shown("GiftPanel")) << "not due yet";
    menu.Seconds(4.0f);
    EXPECT_EQ(menu.TextOf("GiftTimeText"), "00:01");
    EXPECT_FALSE(menu.Data().bIsGiftTime);
    menu.Seconds(1.0f);
    EXPECT_TRUE(menu.Data().bIsGiftTime);
    // While counting, the two fields hold the time left, 0 and 5 at the start. Once due they go to
    // the full ten minutes, but the text is no longer written and keeps 00:01.
    EXPECT_EQ(menu.Data().iGiftTime_min, 10);
    EXPECT_EQ(menu.Data().iGiftTime_sec, 0);
    EXPECT_EQ(menu.TextOf("GiftTimeText"), "00:01") << "no longer updated once due";
}

TEST(MenuGift, ADueGiftIsReceivedByStampingTheTimeAndGrantsNothing) {
    MenuOptions options;
    options.setUp = [](hDataManager& d) { d.bIsGiftTime = true; };
    Menu menu(options);
    const int64_t coins = menu.Data().iCoin;
    const int32_t diamonds = menu.Data().iDiamond;
    // Two seconds pass before the click so that the stamp, 12:00:02, differs from the moment the
    // menu opened. A receipt taken from the start time would fail below.
    menu.Seconds(2.0f);
    ASSERT_TRUE(menu.Click("GiftBt"));
    EXPECT_TRUE(menu.Shown("GiftPanel"));
    const hDataManager& d = menu.Data();
    EXPECT_EQ((dk::DateTime{d.iGiftRecv_Year, d.iGiftRecv_Month, d.iGiftRecv_Day, d.iGiftRecv_hour,
                            d.iGiftRecv_min, d.iGiftRecv_sec}),
              Plus(kNoon, 2));
    // The stamp is read back from the save file as well, since the next start of the game decides
    // from there whether a gift is due.
    const auto saved = statetest::SavedValues(menutest::SavePath(menu.dataDir));
    EXPECT_EQ(saved.at("GiftRecvHour"), "12");
    EXPECT_EQ(saved.at("GiftRecvSec"), "2");
    EXPECT_EQ(d.iCoin, coins);
    EXPECT_EQ(d.iDiamond, diamonds);
    ASSERT_TRUE(menu.Click("GiftOkBt"));
    EXPECT_FALSE(menu.Shown("GiftPanel"));
}

TEST(MenuGift, TheStoredReceiptDecidesAtLoadWhetherTheGiftIsDue) {
    struct Case {
        const char* name;
        dk::DateTime now;
        dk::DateTime receipt;
        bool due;
        const char* text; // of the countdown after the menu's first frame
    };
    // The text is ten minutes less the time since the receipt. From 23:58:30 to 00:03:00 are 4:30,
    // so 05:30 is left. The two older receipts are due at once, although their time of day is
    // close to the clock's.
    const Case cases[] = {
        {"five minutes ago", {2024, 5, 15, 12, 0, 0}, {2024, 5, 15, 11, 55, 0}, false, "05:00"},
        {"over midnight", {2024, 5, 15, 0, 3, 0}, {2024, 5, 14, 23, 58, 30}, false, "05:30"},
        {"day before yesterday", {2024, 5, 15, 12, 0, 0}, {2024, 5, 13, 11, 55, 0}, true, "10:00"},
        {"another month", {2024, 5, 15, 12, 0, 0}, {2024, 4, 15, 11, 55, 0}, true, "10:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enginetest::TempFolder folder;
        // The save file has to exist before Menu is built, because its constructor starts the
        // engine on this folder and loads the state. For the same reason no setUp is used: the
        // stored receipt alone must decide.
        ASSERT_TRUE(WriteFileAtomically(menutest::SavePath(folder.Path()),
                                        statetest::SaveFileText(Moment("GiftRecv", c.receipt))));
        MenuOptions options;
        options.now = c.now;
        options.dataDir = folder.Path();
        Menu menu(options);
        EXPECT_EQ(menu.Data().bIsGiftTime, c.due);
        EXPECT_EQ(menu.TextOf("GiftTimeText"), c.text) << "a due gift leaves the scene's text";
        // The gift panel must open exactly when the gift is due, so the result of the click is
        // compared with the flag in both directions.
        EXPECT_EQ(menu.Click("GiftBt") && menu.Shown("GiftPanel"), c.due);
    }
}

// --- double-coin event ------------------------------------------------------------------------------

TEST(MenuEvent, EventsStartAtLoadOnlyFromFiftyPlaysAndThreeLoadsInTen) {
    // The stored event ended an hour before the clock's noon. It cannot run on, so an event seen
    // after loading must be a new one.
    const dk::DateTime pastEnd{2024, 5, 15, 11, 0, 0};
    // 49 and 50 lie on both sides of the limit. Below it one started event is a failure; from 50
    // on the draw is random, so more loads are made and their number is judged.
    for (int plays : {49, 50}) {
        int started = 0;
        const int loads = plays == 49 ? 20 : 60;
        // Each seed gets its own folder and its own engine, which makes every round an independent
        // load whose result is the same on each run of the test.
        for (uint32_t seed = 1; seed <= static_cast<uint32_t>(loads); ++seed) {
            enginetest::TempFolder folder;
            auto values = Moment("EventEnd", pastEnd);
            values["ReviewCount"] = std::to_string(plays);
            ASSERT_TRUE(
                WriteFileAtomically(menutest::SavePath(folder.Path()), statetest::SaveFileText(values)));
            MenuOptions options;
            options.dataDir = folder.Path();
            options.seed = seed;
            Menu menu(options);
            const bool running = menu.Shown("EventTimerBox");
            EXPECT_EQ(running, menu.Data().bIsEventTime);
            EXPECT_EQ(running, menu.Shown("EventDoubleImg"));
            EXPECT_EQ(running, menu.Shown("EventTimeImgs"));
            if (!running)
                continue;
            ++started;
            // The clock part has no leading zeros, so thirty minutes read "30:0" and not "30:00".
            EXPECT_EQ(menu.TextOf("EventTimerText"), "30:0") << "a new event lasts thirty minutes";
        }
        if (plays == 49)
            EXPECT_EQ(started, 0);
        else {
            // The standard deviation of such a draw is about 3.5, so both bounds lie well clear of
            // the expected 18. A different random sequence should still pass, while a chance of
            // one in ten or of two in three should not.
            EXPECT_GE(started, 8); // 3 in 10 of 60 is 18
            EXPECT_LE(started, 30);
        }
    }
}

TEST(MenuEvent, TheCountdownShowsMinutesAndSecondsWithoutLeadingZerosAndEnds) {
    MenuOptions options;
    options.setUp = [](hDataManager& d) { SetEventEnd(d, Plus(kNoon, 5 * 60 + 7)); };
    Menu menu(options);
    EXPECT_TRUE(menu.Data().bIsEventTime);
    EXPECT_TRUE(menu.Shown("EventTimerBox"));
    EXPECT_EQ(menu.TextOf("EventTimerText"), "5:7");
    // Seven seconds bring 5:7 down to 5:0, and the 300 that follow use up the five minutes, after
    // which flag and box must both be gone.
    menu.Seconds(7.0f);
    EXPECT_EQ(menu.TextOf("EventTimerText"), "5:0");
    menu.Seconds(300.0f);
    EXPECT_FALSE(menu.Data().bIsEventTime);
    EXPECT_FALSE(menu.Shown("EventTimerBox"));
    EXPECT_FALSE(menu.Shown("EventDoubleImg"));
}

TEST(MenuEvent, AStoredEndThatNamesNoRealMomentIsOver) {
    MenuOptions options;
    // 31 February is stored field by field as it stands. The menu must treat it as an event that
    // is over, not turn it into a day in March.
    options.setUp = [](hDataManager& d) { SetEventEnd(d, {2024, 2, 31, 12, 0, 0}); };
    Menu menu(options);
    EXPECT_FALSE(menu.Data().bIsEventTime);
    EXPECT_FALSE(menu.Shown("EventTimerBox"));
}

TEST(MenuEvent, TheSignFadesInAndOutInStepsOfATenthEveryTwentiethUntilStopped) {
    Menu menu;
    StageSelectManager& controller = menu.Controller();
    // The images are made transparent first, so the sequence starts from a known value and its
    // first visible change counts as a step.
    for (dk::Image* image : controller._doubleText)
        image->color.a = 0.0f;
    // The fade is started by hand under the name the controller uses for it, so stopping it by
    // that name later reaches this sequence too.
    controller.StartSequence(StageSelectManager::kBlinkIn, controller.EventDoubleBlink1());
    std::vector<float> alphas; // each new value of the sixth image
    std::vector<double> times; // when it came
    float last = 0.0f;
    for (int f = 0; f < 60 * 3; ++f) {
        menu.Frames(1);
        const float a = controller._doubleText.back()->color.a;
        // A step comes about every third frame, so most frames bring no change. Only new values
        // are kept, each with the engine time at which it was seen.
        if (a != last) {
            alphas.push_back(a);
            times.push_back(menu.engine->time().time);
            last = a;
        }
        for (dk::Image* image : controller._doubleText)
            ASSERT_EQ(image->color, glm::vec4(1.0f, 1.0f, 1.0f, a)) << "all six alike, white";
    }
    // Three seconds hold at most about 60 steps of 0.05 seconds. More than 20 are asked for, so
    // that the loop below has several full fades to look at.
    ASSERT_GT(alphas.size(), 20u);
    int turns = 0;
    for (size_t i = 1; i < alphas.size(); ++i) {
        const float step = alphas[i] - alphas[i - 1];
        // Neighbouring values differ by 0.2 up or down, about one twentieth of a second apart. The
        // wider tolerance on the time allows for steps falling on whole frames of 1 / 60.
        EXPECT_NEAR(std::fabs(step), 0.2f, 1e-4) << i;
        EXPECT_NEAR(times[i] - times[i - 1], 0.05, 0.02) << i;
        // A fade may run one step past either end before it turns, so the values range from -0.2
        // to 1.2 and not from 0 to 1.
        EXPECT_LE(alphas[i], 1.2f + 1e-4);
        EXPECT_GE(alphas[i], -0.2f - 1e-4);
        // Two neighbouring differences with opposite signs mean that the fade has turned: 1.0,
        // 1.2, 1.0 gives 0.2 times -0.2, which is below zero.
        if (i >= 2 && (alphas[i] - alphas[i - 1]) * (alphas[i - 1] - alphas[i - 2]) < 0)
            ++turns;
    }
    EXPECT_GE(turns, 3) << "in and out, again and again";
    // In and out are two sequences that take turns, so at a given moment either of them may be the
    // running one.
    EXPECT_TRUE(controller.IsSequenceRunning(StageSelectManager::kBlinkIn) ||
                controller.IsSequenceRunning(StageSelectManager::kBlinkOut));

    // Changing the tab has to stop both sequences. If one were left over, the alpha would still
    // move in the half second that follows.
    ASSERT_TRUE(menu.Click("ChallengeWindowSwapBt"));
    EXPECT_FALSE(controller.IsSequenceRunning(StageSelectManager::kBlinkIn));
    EXPECT_FALSE(controller.IsSequenceRunning(StageSelectManager::kBlinkOut));
    const float stopped = controller._doubleText.back()->color.a;
    menu.Frames(30);
    EXPECT_EQ(controller._doubleText.back()->color.a, stopped);
}

// --- reward code -------------------------------------------------------------------------------------

TEST(MenuRewardCode, TheServiceIsAskedWithTheCanvasTheAppNumberAndThePlayersCode) {
    Menu menu;
    // The code must not be empty, or the comparison with the request below would hold for two
    // empty texts.
    ASSERT_FALSE(menu.Data().shortUUID.empty());
    menu.Controller().RewardButton();
    ASSERT_EQ(menu.kit->rewardRequests.size(), 1u);
    const dk::FakeKit::RewardRequest& request = menu.kit->rewardRequests[0];
    EXPECT_EQ(request.canvas, menu.engine->Find("Canvas"));
    EXPECT_EQ(request.appNumber, "0001");
    EXPECT_EQ(request.userCode, menu.Data().shortUUID);
    EXPECT_EQ(menu.Audio().PlayCount("Audio/1"), 1);
}

TEST(MenuRewardCode, DiamondsWonArePlayedInThenCollected) {
    struct Case {
        const char* answer;
        bool panel;
        int32_t diamonds;
    };
    // An answer of 0 still opens the panel and is collected as nothing. A negative number or a
    // word opens no panel and changes no balance.
    for (const Case c :
         {Case{"120", true, 120}, Case{"0", true, 0}, Case{"-1", false, 0}, Case{"lots", false, 0}}) {
        SCOPED_TRACE(c.answer);
        Menu menu;
        const int32_t before = menu.Data().iDiamond;
        menu.Controller().RewardButton();
        // The callback is called directly, twice, to play a service that answers one request two
        // times. The 999 must show up neither in the popup nor in the balance.
        menu.kit->onRewardResult(c.answer);
        menu.kit->onRewardResult("999"); // a second answer is dropped
        EXPECT_FALSE(menu.Shown("RewardPanel")) << "answers reach the game at the next frame";
        // The answer is handed over when the frame runs; until then neither panel nor balance may
        // react.
        menu.Frames(1);
        EXPECT_EQ(menu.Shown("RewardPanel"), c.panel);
        if (!c.panel) {
            // Two seconds are longer than the gift animation, so a popup that was merely late
            // would be caught here.
            menu.Seconds(2.0f);
            EXPECT_FALSE(menu.Shown("RewardGiftPanel"));
            EXPECT_EQ(menu.Data().iDiamond, before);
            continue;
        }
        EXPECT_FALSE(menu.Shown("RewardGiftPanel"));
        menu.Seconds(1.5f); // the gift animation
        EXPECT_FALSE(menu.Shown("RewardPanel"));
        ASSERT_TRUE(menu.Shown("RewardGiftPanel"));
        EXPECT_EQ(menu.TextOf("RewardDiaText"), std::to_string(c.diamonds));
        // The sounds made so far, such as the one of the reward button, are cleared so that the
        // check below sees those of the collecting click alone.
        menu.Audio().ClearRecords();
        ASSERT_TRUE(menu.Click("RewardGiftBt"));
        EXPECT_EQ(menu.Data().iDiamond, before + c.diamonds);
        // The amount waiting to be shown is set back to zero on collecting. If it stayed, the next
        // popup would show it added to the new reward.
        EXPECT_EQ(menu.Data().iUUIDRewardDiaNum, 0);
        EXPECT_FALSE(menu.Shown("RewardGiftPanel"));
        EXPECT_TRUE(menu.Audio().Plays().empty()) << "collecting plays no sound";
        EXPECT_THAT(menu.SaveFile(),
                    HasSubstr("<Diamond>" + std::to_string(before + c.diamonds) + "</Diamond>"));

        // The next reward plays the animation again.
        menu.Controller().RewardButton();
        menu.kit->AnswerRewardCode("5");
        menu.Frames(1);
        EXPECT_TRUE(menu.Shown("RewardPanel"));
        menu.Seconds(1.5f);
        EXPECT_TRUE(menu.Shown("RewardGiftPanel"));
        // The text is 5 and not the sum with the amount collected before.
        EXPECT_EQ(menu.TextOf("RewardDiaText"), "5");
    }
}

TEST(MenuRewardCode, ThePlayersCodeIsTheLastGroupOfTheDeviceIdentifier) {
    struct Case {
        const char* uuid;
        const char* shown;
    };
    // Only the full identifier with five groups yields a code, the twelve characters after its
    // last dash. For "x" and "a-b-c" the text in the scene is left as it was.
    for (const Case c : {Case{"0a1b2c3d-1111-2222-3333-444455556666", "444455556666"}, Case{"x", "code"},
                         Case{"a-b-c", "code"}}) {
        SCOPED_TRACE(c.uuid);
        MenuOptions options;
        options.setUp = [&](hDataManager& d) { d.uuid = c.uuid; };
        Menu menu(options);
        // A known text is put in before the side menu is opened, so that an untouched text can be
        // told from one written by the game.
        menu.Object("RewardText")->GetComponent<dk::Text>()->text = "code";
        ASSERT_TRUE(menu.Click("SideRightBt"));
        menu.Frames(2);
        EXPECT_EQ(menu.TextOf("RewardText"), c.shown);
    }
}

// --- credits near the top of a balance -----------------------------------------------------------

// A balance from a save file, or an amount from the reward service, may be as large as its type
// allows: a credit stops at the largest balance instead of wrapping round to a negative one.
TEST(MenuCredits, ACreditStopsAtTheLargestBalanceInsteadOfWrapping) {
    static constexpr int32_t kMaxDiamonds = std::numeric_limits<int32_t>::max();
    static constexpr int64_t kMaxCoins = std::numeric_limits<int64_t>::max();
    struct Case {
        const char* name;
        int day;       // the daily reward waiting
        int64_t coins; // balances before
        int32_t diamonds;
        std::function<void(Menu&)> credit;
        int64_t coinsAfter;
        int32_t diamondsAfter;
    };
    // An ASSERT inside a lambda ends the lambda and not the test, so after a failed click the
    // balance checks further down still run and report too.
    auto claimDaily = [](Menu& menu) { ASSERT_TRUE(menu.Click("EveryDayOkBt")); };
    // Every credit goes past the top: 500 coins onto the maximum less 100, 100 diamonds onto the
    // maximum less 50, and the largest answer onto 100. The coin pack starts one coin below the
    // maximum and uses up the 5000 diamonds.
    const Case cases[] = {
        {"daily coins", 1, kMaxCoins - 100, 5, claimDaily, kMaxCoins, 5},
        {"daily diamonds", 3, 1000, kMaxDiamonds - 50, claimDaily, 1000, kMaxDiamonds},
        {"reward code", 1, 1000, 100,
         [](Menu& menu) {
             menu.Controller().RewardButton();
             menu.kit->AnswerRewardCode("2147483647");
             menu.Frames(1);
             // The waiting amount keeps the full number that was granted, even though the balance
             // had no room for all of it.
             ASSERT_EQ(menu.Data().iUUIDRewardDiaNum, std::numeric_limits<int32_t>::max());
             menu.Seconds(1.5f); // the gift animation, then the popup
             ASSERT_TRUE(menu.Click("RewardGiftBt"));
         },
         1000, kMaxDiamonds},
        {"coin pack", 1, kMaxCoins - 1, 5000,
         [](Menu& menu) {
             ASSERT_TRUE(menu.Click("CoinBox"));
             ASSERT_TRUE(menu.Click("BuyCoin_6"));
         },
         kMaxCoins, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuOptions options = DailyDue(c.day);
        // A copy of the DailyDue set-up is taken before the member is replaced. The new function
        // runs the old one first and then puts the extreme balances over its round ones.
        const auto daily = options.setUp;
        options.setUp = [&](hDataManager& d) {
            daily(d);
            // The highest balance so far is raised together with the balance, so the state stays
            // consistent before the credit.
            d.iCoin = d.iMaxCoin = c.coins;
            d.iDiamond = c.diamonds;
        };
        Menu menu(options);
        c.credit(menu);
        EXPECT_EQ(menu.Data().iCoin, c.coinsAfter);
        EXPECT_EQ(menu.Data().iDiamond, c.diamondsAfter);
        // Both balances are looked up in the file, also the one the credit leaves alone, so a
        // wrapped or lost value would be seen in either.
        EXPECT_THAT(menu.SaveFile(), HasSubstr("<Diamond>" + std::to_string(c.diamondsAfter) + "</Diamond>"));
        EXPECT_THAT(menu.SaveFile(), HasSubstr("<Coin>" + std::to_string(c.coinsAfter) + "</Coin>"));
    }
}

// --- the clock moved, and the ends of days, months and years ---------------------------------------

TEST(MenuDaily, TheRewardIsOfferedOnlyOnADayAfterTheStoredClaim) {
    struct Case {
        const char* name;
        dk::DateTime claimed; // the stored date of the last claim (time of day unused)
        dk::DateTime now;
        bool offered;
    };
    // The dates must be compared as a whole, year first. With a claim on 1 May 2025 and a clock at
    // 20 May 2024 the day number is higher, yet the date is earlier and nothing is offered. Day 0
    // of a new game counts as before the first of the month.
    const Case cases[] = {
        {"claimed yesterday", {2024, 5, 14}, {2024, 5, 15, 12, 0, 0}, true},
        {"claimed today", {2024, 5, 15}, {2024, 5, 15, 23, 59, 59}, false},
        {"just after midnight", {2024, 5, 14}, {2024, 5, 15, 0, 0, 1}, true},
        {"clock set back a day", {2024, 5, 16}, {2024, 5, 15, 12, 0, 0}, false},
        {"clock set back over a month end", {2024, 6, 1}, {2024, 5, 31, 12, 0, 0}, false},
        {"clock set back over a year end", {2024, 1, 1}, {2023, 12, 31, 12, 0, 0}, false},
        {"clock set back a year, later day of month", {2025, 5, 1}, {2024, 5, 20, 12, 0, 0}, false},
        {"after a month end", {2024, 4, 30}, {2024, 5, 1, 0, 0, 0}, true},
        {"after a year end", {2023, 12, 31}, {2024, 1, 1, 0, 0, 0}, true},
        {"clock moved forward a month", {2024, 5, 15}, {2024, 6, 15, 12, 0, 0}, true},
        {"a new game's day 0", {2024, 5, 0}, {2024, 5, 1, 9, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuOptions options = DailyDue(1);
        options.now = c.now;
        const auto daily = options.setUp;
        // DailyDue puts the claim on 14 May 2024; the date of the row replaces it after that
        // set-up has run.
        options.setUp = [&](hDataManager& d) {
            daily(d);
            d.iRecentYear = c.claimed.year;
            d.iRecentMonth = c.claimed.month;
            d.iRecentDay = c.claimed.day;
        };
        Menu menu(options);
        EXPECT_EQ(menu.Shown("EveryDayPanel"), c.offered);
        // The claim itself grants only what is offered, whoever calls it.
        menu.Controller().EveryDayOkBt();
        // Day one grants 500 coins and moves the cycle to 2. A refused claim leaves both values
        // alone and writes one log line instead.
        EXPECT_EQ(menu.Data().iCoin, c.offered ? 1500 : 1000);
        EXPECT_EQ(menu.Data().iEveryDay, c.offered ? 2 : 1);
        EXPECT_EQ(menu.LogLinesWith("EveryDayOkBt: today's reward has been claimed already"),
                  c.offered ? 0 : 1);
    }
}

TEST(MenuDaily, MovingTheClockBackAndForthGivesOneClaimADay) {
    Menu menu(DailyDue(1));
    ASSERT_TRUE(menu.Click("EveryDayOkBt"));
    EXPECT_EQ(menu.Data().iCoin, 1500);
    // The claim was made on 15 May. One clock lies a day before it, one later on the same day, one
    // two days before, and none of them may offer a reward.
    const dk::DateTime steps[] = {{2024, 5, 14, 12, 0, 0}, {2024, 5, 15, 18, 0, 0}, {2024, 5, 13, 8, 0, 0}};
    for (const dk::DateTime& t : steps) {
        menu.engine->clock().Set(t);
        menu.Load();
        EXPECT_FALSE(menu.Shown("EveryDayPanel")) << t.ToString();
    }
    menu.engine->clock().Set({2024, 5, 16, 0, 0, 5}); // the day after the claim
    menu.Load();
    ASSERT_TRUE(menu.Shown("EveryDayPanel"));
    ASSERT_TRUE(menu.Click("EveryDayOkBt"));
    // 1500 coins plus the 700 of day two: the cycle went on by one step, and the visits with the
    // clock moved did not count.
    EXPECT_EQ(menu.Data().iCoin, 2200) << "day 2 of the cycle";
    EXPECT_THAT(menu.SaveFile(), HasSubstr("<RecentDay>16</RecentDay>"));
}

// The gift countdown of an open menu, wherever the receipt and the clock stand, at 30 to 240 frames
// a second: the text never shows more than the ten minutes, and the gift becomes due on time.
TEST(MenuGift, TheCountdownUsesWholeDatesAndNeverShowsMoreThanTenMinutes) {
    struct Case {
        const char* name;
        dk::DateTime receipt;
        dk::DateTime now;
        long long jump;    // seconds the clock is moved after the first frame (0: not moved)
        const char* first; // the text after the first frame ("" when due at once)
        double dueAfter;   // seconds until due, counted after the jump; -1 when due at once, -2 when
                           // only the first text is checked
    };
    // The gift is due ten minutes after the receipt. In the first row that is 00:00:30 on 1 April,
    // 20 seconds after the clock; in the leap-year row 00:00:15 on 1 March. A receipt later than
    // the clock is due at once, so a clock set back never makes the player wait longer.
    const Case cases[] = {
        {"over midnight at a month end", {2024, 3, 31, 23, 50, 30}, {2024, 4, 1, 0, 0, 10}, 0, "00:20", 20},
        {"over a leap day", {2024, 2, 29, 23, 50, 15}, {2024, 3, 1, 0, 0, 0}, 0, "00:15", 15},
        {"over a year end", {2023, 12, 31, 23, 50, 30}, {2024, 1, 1, 0, 0, 0}, 0, "00:30", 30},
        {"counting on over midnight", {2024, 3, 31, 23, 50, 0}, {2024, 3, 31, 23, 59, 50}, 0, "00:10", 10},
        {"received just now", {2024, 5, 15, 12, 0, 0}, {2024, 5, 15, 12, 0, 0}, 0, "10:00", -2},
        {"receipt after now: clock set back", {2024, 5, 15, 12, 0, 0}, {2024, 5, 15, 11, 0, 0}, 0, "", -1},
        {"receipt a month ahead", {2024, 6, 15, 12, 0, 0}, {2024, 5, 15, 12, 0, 0}, 0, "", -1},
        {"clock set back an hour while counting",
         {2024, 5, 15, 12, 0, 0},
         {2024, 5, 15, 12, 2, 0},
         -3600,
         "08:00",
         -1},
        {"clock moved forward while counting",
         {2024, 5, 15, 12, 0, 0},
         {2024, 5, 15, 12, 2, 0},
         3600,
         "08:00",
         -1},
    };
    // Slow and fast frames must give the same waiting time, which shows that the countdown follows
    // the clock and not the number of frames.
    for (const float fps : {30.0f, 240.0f}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(static_cast<int>(fps)) + " fps");
            MenuOptions options;
            options.now = c.now;
            options.setUp = [&](hDataManager& d) {
                SetGiftReceipt(d, c.receipt);
                d.bIsGiftTime = false; // counting, as after a receipt
            };
            Menu menu(options);
            const float dt = 1.0f / fps;
            // An empty text marks the rows where the gift is due on the menu's first frames, so
            // there is no countdown to follow.
            if (c.first[0] == '\0') {
                EXPECT_TRUE(menu.Data().bIsGiftTime);
                continue;
            }
            EXPECT_EQ(menu.TextOf("GiftTimeText"), c.first);
            if (c.dueAfter == -2)
                continue;
            // The jump is added to the clock as it stands now, after the first text has been
            // checked, so the menu meets the change in the middle of its counting.
            if (c.jump != 0)
                menu.engine->clock().Set(Plus(menu.engine->clock().Now(), c.jump));
            // The -1 of the jump rows becomes a limit of zero: after the jump the gift has to be
            // due almost at once.
            const double limit = c.dueAfter < 0 ? 0.0 : c.dueAfter;
            double waited = 0.0;
            // Two seconds past the limit the loop gives up, so a gift that never becomes due fails
            // the check below instead of hanging the test.
            while (!menu.Data().bIsGiftTime && waited < limit + 2.0) {
                menu.Frames(1, dt);
                waited += dt;
                // 600 itself is allowed, because the fields go to ten minutes when the gift
                // becomes due.
                ASSERT_LE(menu.Data().iGiftTime_min * 60 + menu.Data().iGiftTime_sec, 600);
                // Comparing as text works because minutes and seconds are written with two digits:
                // "09:59" sorts before "10:00".
                ASSERT_LE(menu.TextOf("GiftTimeText"), "10:00");
            }
            EXPECT_TRUE(menu.Data().bIsGiftTime);
            // The countdown goes by whole seconds, so the moment it ends may lie up to about a
            // second from the computed one.
            EXPECT_NEAR(waited, limit, 1.1) << "due on time";
        }
    }
}

TEST(MenuEvent, AnEventRunsOnlyItsThirtyMinutesWhateverTheClockDoes) {
    struct Case {
        const char* name;
        dk::DateTime now;
        long long endIn;   // the stored end, seconds after now
        long long jump;    // seconds the clock is moved after the first frame (0: not moved)
        const char* first; // the countdown after the first frame ("" when not running)
        double endsAfter;  // real seconds until it ends, counted after the jump; -1: only the first text
    };
    // A stored end 3630 seconds ahead is more than the 1800 an event can last, so it does not run.
    // With the clock set back ten seconds the stored end would be 30 seconds away, but the event
    // still ends after the 20 it had left. Moved forward past the end, it stops at once.
    const Case cases[] = {
        {"stored end further off than an event lasts", kNoon, 3630, 0, "", 0},
        {"a whole event", kNoon, 30 * 60, 0, "30:0", -1},
        {"over midnight", {2024, 5, 15, 23, 59, 50}, 20, 0, "0:20", 20},
        {"over a month end", {2024, 5, 31, 23, 59, 50}, 20, 0, "0:20", 20},
        {"clock set back an hour while running", kNoon, 20, -3600, "0:20", 20},
        {"clock set back ten seconds while running", kNoon, 20, -10, "0:20", 20},
        {"clock moved forward an hour while running", kNoon, 20, 3600, "0:20", 0},
    };
    for (const float fps : {30.0f, 240.0f}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(static_cast<int>(fps)) + " fps");
            MenuOptions options;
            options.now = c.now;
            options.setUp = [&](hDataManager& d) {
                SetEventEnd(d, Plus(c.now, c.endIn));
                d.bIsEventTime = true; // as decided at load
            };
            Menu menu(options);
            if (c.first[0] == '\0') {
                EXPECT_FALSE(menu.Data().bIsEventTime);
                EXPECT_FALSE(menu.Shown("EventTimerBox"));
                continue;
            }
            EXPECT_EQ(menu.TextOf("EventTimerText"), c.first);
            if (c.endsAfter < 0)
                continue;
            if (c.jump != 0)
                menu.engine->clock().Set(Plus(menu.engine->clock().Now(), c.jump));
            const float dt = 1.0f / fps;
            double ran = 0.0;
            // The time is summed from the frames run and not read from the clock, because the
            // clock is the thing that was moved.
            while (menu.Data().bIsEventTime && ran < c.endsAfter + 2.0) {
                menu.Frames(1, dt);
                ran += dt;
                const std::string text = menu.TextOf("EventTimerText");
                // This text has no leading zeros, so unlike the gift's it cannot be compared as a
                // string; it is split at the colon and turned into seconds.
                const size_t colon = text.find(':');
                ASSERT_NE(colon, std::string::npos) << text;
                ASSERT_LE(std::stoi(text.substr(0, colon)) * 60 + std::stoi(text.substr(colon + 1)), 30 * 60)
                    << text;
            }
            EXPECT_FALSE(menu.Data().bIsEventTime);
            EXPECT_FALSE(menu.Shown("EventTimerBox"));
            EXPECT_NEAR(ran, c.endsAfter, 1.1) << "the event lasts no longer than it had left";
        }
    }
}

TEST(MenuEvent, AClockSetBackKeepsTheTimeLeftInTheSaveForTheNextStart) {
    MenuOptions options;
    options.setUp = [](hDataManager& d) {
        SetEventEnd(d, Plus(kNoon, 10 * 60));
        d.bIsEventTime = true;
    };
    Menu menu(options);
    // The clock goes from 12:00 to 11:00 with ten minutes left. One frame later the stored end
    // must have moved along, from 12:10 to 11:10, which are the 11 and 10 read from the save
    // below.
    menu.engine->clock().Set(Plus(kNoon, -3600));
    menu.Frames(1);
    EXPECT_EQ(menu.TextOf("EventTimerText"), "10:0");
    const auto saved = statetest::SavedValues(menutest::SavePath(menu.dataDir));
    EXPECT_EQ(saved.at("EventEndHour"), "11");
    EXPECT_EQ(saved.at("EventEndMin"), "10");
    // The new visit works out the event from the stored end alone, so it would show a different
    // time if the end had not been moved and saved.
    menu.Load();
    EXPECT_TRUE(menu.Data().bIsEventTime);
    EXPECT_EQ(menu.TextOf("EventTimerText"), "10:0") << "the next visit agrees";
}

TEST(MenuEvent, AtLoadAClockBeforeTheStoredStartNeitherRunsNorDrawsAnEvent) {
    struct Case {
        const char* name;
        long long endIn; // the stored end, seconds after now
        bool running;
    };
    // An event starts thirty minutes before its end. With an end 31 minutes ahead the start is
    // still a minute away, so the clock must have been set back: the event does not run, and no
    // new one is drawn either.
    const Case cases[] = {
        {"end half an hour and a minute ahead", 31 * 60, false},
        {"end a day ahead", 86400, false},
        {"end thirty minutes ahead", 30 * 60, true},
        {"end now", 0, true},
    };
    for (const Case& c : cases) {
        for (uint32_t seed = 1; seed <= 10; ++seed) { // a draw would start an event in three of them
            SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
            enginetest::TempFolder folder;
            auto values = Moment("EventEnd", Plus(kNoon, c.endIn));
            // Sixty plays are above the fifty from which events are drawn, so a draw is held back
            // by the stored end and not by the number of plays.
            values["ReviewCount"] = "60";
            ASSERT_TRUE(
                WriteFileAtomically(menutest::SavePath(folder.Path()), statetest::SaveFileText(values)));
            MenuOptions options;
            options.dataDir = folder.Path();
            options.seed = seed;
            Menu menu(options);
            // An end equal to the clock has no time left, so the box stays hidden there although
            // the row is marked as running.
            EXPECT_EQ(menu.Shown("EventTimerBox"), c.running && c.endIn > 0);
            const dk::DateTime end{menu.Data().iEventEnd_Year, menu.Data().iEventEnd_Month,
                                   menu.Data().iEventEnd_Day,  menu.Data().iEventEnd_hour,
                                   menu.Data().iEventEnd_min,  menu.Data().iEventEnd_sec};
            // A new event would write its own end, thirty minutes from the clock, so an unchanged
            // end shows that nothing was started.
            EXPECT_EQ(end, Plus(kNoon, c.endIn)) << "no new event was drawn";
        }
    }
}

// The "x2" sign over the versus tab's button follows the event, whichever tab shows.
TEST(MenuEvent, TheSignOnTheTabBarGoesWhenTheEventEnds) {
    struct Case {
        const char* name;
        long long endIn; // the stored end, seconds after the menu opens
        bool versusTab;  // the versus tab is opened during the event
    };
    // The negative value puts the end five seconds before the menu opens while the flag is still
    // set, as after a level during which the time ran out. The first frames of the menu must then
    // clear it.
    const Case cases[] = {
        {"menu open at the end, stage tab", 5, false},
        {"menu open at the end, versus tab", 5, true},
        {"the event ended during a level", -5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuOptions options;
        options.setUp = [&](hDataManager& d) {
            SetEventEnd(d, Plus(kNoon, c.endIn));
            d.bIsEventTime = true;   // still set from the load, before the level
            d.iMainMenuTapCount = 0; // the stage tab in front
        };
        Menu menu(options);
        StageSelectManager& controller = menu.Controller();
        if (c.endIn > 0) {
            EXPECT_TRUE(menu.Shown("EventTimeImgs"));
            if (c.versusTab) {
                ASSERT_TRUE(menu.Click("MultiWindowSwapBt"));
                EXPECT_TRUE(menu.Shown("EventDoubleSign"));
                // The blinking is started by opening the tab and needs a moment to run; the check
                // makes sure there is something for the end of the event to stop.
                menu.Frames(2);
                EXPECT_TRUE(controller.IsSequenceRunning(StageSelectManager::kBlinkIn) ||
                            controller.IsSequenceRunning(StageSelectManager::kBlinkOut));
            }
            // One second more than the time left, so the end has surely been passed when the signs
            // are checked.
            menu.Seconds(static_cast<float>(c.endIn) + 1.0f);
        }
        EXPECT_FALSE(menu.Data().bIsEventTime);
        EXPECT_FALSE(menu.Shown("EventTimeImgs"));
        EXPECT_FALSE(menu.Shown("EventDoubleSign"));
        EXPECT_FALSE(controller.IsSequenceRunning(StageSelectManager::kBlinkIn));
        EXPECT_FALSE(controller.IsSequenceRunning(StageSelectManager::kBlinkOut));
    }
}

// --- reward code: credited once, however its panel goes --------------------------------------------

// Every way a shown reward can leave the screen, from the moment the answer comes.
TEST(MenuRewardCode, AGrantedAmountIsCreditedAndSavedOnceHoweverThePanelCloses) {
    struct Case {
        const char* name;
        std::function<void(Menu&)> close;
    };
    // The rows leave the reward at different moments: after the popup, during the animation, with
    // several back presses in a row, by opening another panel, and by rebuilding the whole scene.
    const Case cases[] = {
        {"collected",
         [](Menu& m) {
             m.Seconds(1.5f);
             ASSERT_TRUE(m.Click("RewardGiftBt"));
         }},
        {"back during the animation", [](Menu& m) { m.Frames(10), m.PressBack(); }},
        {"back, then back again", [](Menu& m) { m.PressBack(), m.PressBack(), m.PressBack(); }},
        {"the shop opened over the popup", [](Menu& m) { m.Seconds(1.5f), m.Controller().ShopOpen(0); }},
        {"a side menu opened during the animation", [](Menu& m) { ASSERT_TRUE(m.Click("SideRightBt")); }},
        {"the menu left during the animation", [](Menu& m) { m.Load(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Menu menu;
        const int32_t before = menu.Data().iDiamond;
        menu.Controller().RewardButton();
        menu.kit->AnswerRewardCode("120");
        menu.Frames(1);
        ASSERT_TRUE(menu.Shown("RewardPanel"));
        // The balance already holds the amount before a panel is closed. The popup merely shows
        // it, so closing it in whatever way has nothing to add or take away.
        EXPECT_EQ(menu.Data().iDiamond, before + 120) << "credited when it arrives";
        c.close(menu);
        // Two seconds let an animation that is still running come to its end and open its popup.
        menu.Seconds(2.0f);
        // Some ways of closing still leave the popup to be collected. It is clicked away here, and
        // the check below makes sure this click does not credit the amount a second time.
        if (menu.Shown("RewardGiftPanel"))
            ASSERT_TRUE(menu.Click("RewardGiftBt"));
        menu.Frames(2);
        EXPECT_FALSE(menu.Shown("RewardPanel"));
        EXPECT_FALSE(menu.Shown("RewardGiftPanel"));
        EXPECT_EQ(menu.Data().iDiamond, before + 120) << "exactly once";
        EXPECT_THAT(menu.SaveFile(), HasSubstr("<Diamond>" + std::to_string(before + 120) + "</Diamond>"));
    }
}

TEST(MenuRewardCode, AnAnswerArrivingAfterTheMenuWasLeftIsKept) {
    Menu menu;
    const int32_t before = menu.Data().iDiamond;
    menu.Controller().RewardButton();
    // The request is still open when the level replaces the menu. The answer then finds no menu,
    // so it has to be credited to the game state and saved from there.
    testsupport::LevelStart(menu.Data());
    menu.engine->LoadScene(4); // a level starts before the service answers
    menu.Frames(2);
    menu.kit->AnswerRewardCode("75");
    menu.Frames(1);
    EXPECT_EQ(menu.Data().iDiamond, before + 75);
    EXPECT_THAT(menu.SaveFile(), HasSubstr("<Diamond>" + std::to_string(before + 75) + "</Diamond>"));
}

TEST(MenuRewardCode, TwoAnswersBeforeCollectingAddUp) {
    struct Case {
        const char* name;
        float secondAfter; // seconds after the first answer
    };
    // The animation takes about 1.5 seconds: after 0.3 the second answer falls into it, after 2.0
    // the popup is already open.
    for (const Case c : {Case{"during the animation", 0.3f}, Case{"over the shown popup", 2.0f}}) {
        SCOPED_TRACE(c.name);
        Menu menu;
        const int32_t before = menu.Data().iDiamond;
        menu.Controller().RewardButton();
        menu.kit->AnswerRewardCode("120");
        menu.Frames(1);
        menu.Seconds(c.secondAfter);
        menu.Controller().RewardButton();
        menu.kit->AnswerRewardCode("30");
        menu.Frames(1);
        menu.Seconds(1.5f);
        ASSERT_TRUE(menu.Shown("RewardGiftPanel"));
        // The popup shows 120 plus 30, the sum of what has arrived since the last collecting, and
        // both amounts are in the balance exactly once.
        EXPECT_EQ(menu.TextOf("RewardDiaText"), "150");
        ASSERT_TRUE(menu.Click("RewardGiftBt"));
        EXPECT_EQ(menu.Data().iDiamond, before + 150);
        EXPECT_EQ(menu.Data().iUUIDRewardDiaNum, 0);
        EXPECT_THAT(menu.SaveFile(), HasSubstr("<Diamond>" + std::to_string(before + 150) + "</Diamond>"));
    }
}

TEST(MenuRewardCode, ANegativeNumberIsIgnoredWithALogLine) {
    // The second value is the smallest 32-bit integer. It still reads as a number, so it must be
    // turned down for its sign, with the same log line as -5.
    for (const char* answer : {"-5", "-2147483648"}) {
        SCOPED_TRACE(answer);
        Menu menu;
        const int32_t before = menu.Data().iDiamond;
        menu.Controller().RewardButton();
        menu.kit->AnswerRewardCode(answer);
        menu.Frames(1);
        EXPECT_FALSE(menu.Shown("RewardPanel"));
        EXPECT_EQ(menu.Data().iUUIDRewardDiaNum, 0);
        EXPECT_EQ(menu.Data().iDiamond, before);
        EXPECT_EQ(menu.LogLinesWith(std::string("NativeRewardResult: negative diamonds ignored: ") + answer),
                  1);
    }
}

} // namespace
