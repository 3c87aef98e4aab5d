// What loading decides from the stored moments: whether the gift is due, and whether a double-coin
// event runs or starts.

#include "tests/state/StateTestSupport.h"

namespace {

using statetest::AppRun;
using statetest::FieldText;

// Checks what loading makes of a gift receipt or event end that is already in the save file when
// the app starts. Each test writes such a file, runs the app on it at a fixed clock, and looks at
// the loaded record and, for new events, at the file as well. Moment spells a date as six elements
// under one prefix, so the same helper serves both kinds of moment. Whether a past event gives way
// to a new one depends on the random seed, so those tests go through many seeds.
std::map<std::string, std::string> Moment(const std::string& prefix, const dk::DateTime& t) {
    return {{prefix + "Year", std::to_string(t.year)},  {prefix + "Month", std::to_string(t.month)},
            {prefix + "Day", std::to_string(t.day)},    {prefix + "Hour", std::to_string(t.hour)},
            {prefix + "Min", std::to_string(t.minute)}, {prefix + "Sec", std::to_string(t.second)}};
}

struct GiftCase {
    const char* name;
    dk::DateTime now;
    dk::DateTime receipt;
    bool due;
    // The time passed since the receipt while the gift is not yet due, and 10 and 0 once it is
    // due.
    int minutes, seconds;
};

TEST(GiftAtLoad, CountsOnlyForAReceiptLessThanTenMinutesBeforeNow) {
    // Ten minutes sharp is already due. From 30 April 23:58:30 to 1 May 00:03:00 is 90 s plus 180
    // s, hence 4 min 30 s. The rows for another day, month or year keep the clock times five
    // minutes apart, so a comparison of the time of day alone would wrongly find them not due.
    const GiftCase cases[] = {
        {"9 min 55 s ago", {2024, 5, 15, 12, 0, 0}, {2024, 5, 15, 11, 50, 5}, false, 9, 55},
        {"just now", {2024, 5, 15, 12, 0, 0}, {2024, 5, 15, 12, 0, 0}, false, 0, 0},
        {"over midnight", {2024, 5, 15, 0, 3, 0}, {2024, 5, 14, 23, 58, 30}, false, 4, 30},
        {"over midnight at a month end", {2024, 5, 1, 0, 3, 0}, {2024, 4, 30, 23, 58, 30}, false, 4, 30},
        {"over a year end", {2024, 1, 1, 0, 1, 0}, {2023, 12, 31, 23, 59, 0}, false, 2, 0},
        {"receipt after now: clock set back", {2024, 5, 15, 12, 0, 0}, {2024, 5, 15, 12, 5, 0}, true, 10, 0},
        {"ten minutes ago", {2024, 5, 15, 12, 0, 0}, {2024, 5, 15, 11, 50, 0}, true, 10, 0},
        {"day before yesterday", {2024, 5, 15, 12, 0, 0}, {2024, 5, 13, 11, 55, 0}, true, 10, 0},
        {"another month", {2024, 5, 15, 12, 0, 0}, {2024, 4, 15, 11, 55, 0}, true, 10, 0},
        {"another year", {2024, 5, 15, 12, 0, 0}, {2023, 5, 15, 11, 55, 0}, true, 10, 0},
        {"never received", {2024, 5, 15, 12, 0, 0}, {3000, 1, 1, 0, 0, 0}, true, 10, 0},
    };
    for (const GiftCase& c : cases) {
        SCOPED_TRACE(c.name);
        enginetest::TempFolder folder;
        ASSERT_TRUE(WriteFileAtomically(folder.File("BasketBallDataSave.xml"),
                                        statetest::SaveFileText(Moment("GiftRecv", c.receipt))));
        AppRun run(folder.Path(), c.now);
        const hDataManager& r = run.Record();
        EXPECT_EQ(r.bIsGiftTime, c.due);
        EXPECT_EQ(r.iGiftTime_min, c.minutes);
        EXPECT_EQ(r.iGiftTime_sec, c.seconds);
    }
}

class EventAtLoad : public ::testing::Test {
protected:
    // Loads a save with the given play count and event end; returns the run for inspection.
    std::unique_ptr<AppRun> Load(int reviewCount, const dk::DateTime& end, uint32_t seed = 1,
                                 std::map<std::string, std::string> more = {}) {
        auto values = Moment("EventEnd", end);
        values["ReviewCount"] = std::to_string(reviewCount);
        // merge keeps entries that are already there, so more can add elements but cannot replace
        // the event end or the review count.
        values.merge(more);
        const std::string path = folder.File("BasketBallDataSave.xml");
        const std::string text = statetest::SaveFileText(values);
        if (statetest::ReadText(path) != text) { // most loads leave it as it was
            EXPECT_TRUE(WriteFileAtomically(path, text));
        }
        auto run = std::make_unique<AppRun>(folder.Path(), now, seed);
        run->Record();
        return run;
    }
    enginetest::TempFolder folder;
    const dk::DateTime now{2024, 5, 15, 12, 0, 0};
};

TEST_F(EventAtLoad, BelowFiftyPlaysNoEventEvenWhileOneWouldRun) {
    auto run = Load(49, {2024, 5, 15, 12, 20, 0});
    EXPECT_FALSE(run->Record().bIsEventTime);
}

TEST_F(EventAtLoad, AnEventStillRunningGoesOnUntilItsEnd) {
    for (const dk::DateTime end :
         {dk::DateTime{2024, 5, 15, 12, 20, 0}, dk::DateTime{2024, 5, 15, 12, 0, 0}}) {
        // 50 is the lowest count that allows an event, and an end equal to the current second
        // still counts as running.
        auto run = Load(50, end);
        EXPECT_TRUE(run->Record().bIsEventTime) << end.ToString();
        // A newly started event would end at minute 30, so 20 and 0 show that the running one was
        // not replaced.
        EXPECT_EQ(run->Record().iEventEnd_min, end.minute) << "the stored end is kept";
    }
}

TEST_F(EventAtLoad, APastEventStartsANewOneInThreeLoadsOfTen) {
    int started = 0;
    constexpr int kLoads = 300;
    for (uint32_t seed = 1; seed <= kLoads; ++seed) {
        // The stored end lies one second before now. A start is a random draw, so each seed stands
        // for one load.
        auto run = Load(50, {2024, 5, 15, 11, 59, 59}, seed);
        const hDataManager& r = run->Record();
        const auto saved = statetest::SavedValues(folder.File("BasketBallDataSave.xml"));
        if (!r.bIsEventTime) {
            EXPECT_EQ(saved.at("EventEndMin"), "59") << "no new event, no save";
            continue;
        }
        ++started;
        const dk::DateTime end{r.iEventEnd_Year, r.iEventEnd_Month, r.iEventEnd_Day,
                               r.iEventEnd_hour, r.iEventEnd_min,   r.iEventEnd_sec};
        EXPECT_EQ(end, (dk::DateTime{2024, 5, 15, 12, 30, 0}));
        EXPECT_EQ(saved.at("EventEndHour"), "12");
        EXPECT_EQ(saved.at("EventEndMin"), "30");
    }
    // Three in ten of 300 is 90. The bounds accept 67 to 113 starts, which checks the rate without
    // fixing single draws.
    EXPECT_GT(started, kLoads * 22 / 100);
    EXPECT_LT(started, kLoads * 38 / 100);
}

TEST_F(EventAtLoad, TheEventSaveKeepsTheStoredSoundAndGeneration) {
    for (uint32_t seed = 1; seed < 100; ++seed) {
        // Loading generation 7 makes the run work with 8, yet the save made when the event starts
        // must still carry 7.
        auto run = Load(200, {2000, 1, 1, 1, 1, 1}, seed, {{"isSound", "False"}, {"saveCount", "7"}});
        if (!run->Record().bIsEventTime)
            continue;
        const auto saved = statetest::SavedValues(folder.File("BasketBallDataSave.xml"));
        EXPECT_EQ(saved.at("isSound"), "False");
        EXPECT_EQ(saved.at("saveCount"), "7");
        EXPECT_EQ(FieldText(run->Record(), "iSaveCount"), "8");
        return;
    }
    FAIL() << "no seed started an event";
}

TEST_F(EventAtLoad, AnEndThatNamesNoRealMomentCountsAsOver) {
    // The lowest int is written as a subtraction because 2147483648 does not fit an int.
    for (const dk::DateTime end :
         {dk::DateTime{2024, 13, 40, 99, 99, 99}, dk::DateTime{-2147483647 - 1, 0, 0, 0, 0, 0},
          dk::DateTime{2147483647, 2147483647, 2147483647, 0, 0, 0}}) {
        for (uint32_t seed = 1; seed <= 10; ++seed) {
            auto run = Load(50, end, seed);
            const hDataManager& r = run->Record();
            if (r.bIsEventTime) {
                EXPECT_EQ(r.iEventEnd_Year, 2024) << "only a new event runs";
            }
        }
    }
}

} // namespace
