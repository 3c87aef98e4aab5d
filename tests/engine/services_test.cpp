// Platform services of the engine: random source, calendar and local clock, settings store,
// main-thread mailbox.

#include "platform/engine/Engine.h"
#include "tests/engine/EngineTestSupport.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sys/resource.h>
#include <thread>

namespace {

// --- Random -------------------------------------------------------------------------------------

TEST(Random, IntegersStayInHalfOpenRangeAndCoverIt) {
    // The width-one range {7, 8} can yield only 7, and {-5, 5} crosses zero. No range is wider
    // than ten values, so 5000 draws leave practically no chance of missing one, and the fixed
    // seed makes each run repeat.
    const std::pair<int, int> ranges[] = {{0, 3}, {-5, 5}, {7, 8}, {1000, 1010}};
    dk::Random random(42);
    for (auto [lo, hi] : ranges) {
        std::set<int> seen;
        for (int i = 0; i < 5000; ++i) {
            const int v = random.Range(lo, hi);
            ASSERT_GE(v, lo);
            ASSERT_LT(v, hi);
            seen.insert(v);
        }
        // The upper bound is excluded, so hi - lo is the number of distinct values: -5..5 gives
        // ten, from -5 to 4.
        EXPECT_EQ(static_cast<int>(seen.size()), hi - lo) << lo << ".." << hi;
    }
    // An empty or reversed range has no value to pick, and the call returns its first argument.
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(5, 2), 5);
    // This span is 4294967295, which does not fit in an int, so the width cannot be computed as a
    // plain int subtraction. Only the upper bound is checked, since no 32-bit int lies below
    // INT32_MIN.
    const int extreme = random.Range(INT32_MIN, INT32_MAX);
    EXPECT_LT(extreme, INT32_MAX);
}

TEST(Random, RealsStayInClosedRange) {
    dk::Random random(7);
    float lowest = 1e9f;
    float highest = -1e9f;
    // With an even spread, the lowest 0.01 of a range 5 wide gets about 0.002 of the draws, or 40
    // of 20000, so the edge checks after the loop have ample margin.
    for (int i = 0; i < 20000; ++i) {
        const float v = random.Range(-2.0f, 3.0f);
        ASSERT_GE(v, -2.0f);
        ASSERT_LE(v, 3.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    EXPECT_LT(lowest, -1.99f); // spread over the whole range
    EXPECT_GT(highest, 2.99f);
    EXPECT_EQ(random.Range(2.5f, 2.5f), 2.5f);
    const float unit = random.Value();
    EXPECT_GE(unit, 0.0f);
    EXPECT_LE(unit, 1.0f);
}

TEST(Random, SameSeedSameSequence) {
    // Even steps draw a real and odd steps an integer, so the comparison also covers how the two
    // kinds of draw share one generator. The generator is taken by reference and is left 50 draws
    // further on.
    auto draw = [](dk::Random& r) {
        std::vector<float> out;
        for (int i = 0; i < 50; ++i)
            out.push_back(i % 2 ? static_cast<float>(r.Range(0, 1000)) : r.Range(0.0f, 1.0f));
        return out;
    };
    dk::Random a(123);
    dk::Random b(123);
    dk::Random c(124);
    const auto first = draw(a);
    EXPECT_EQ(first, draw(b));
    EXPECT_NE(first, draw(c));
    // By now a has moved on by 50 draws; seeding it again must bring it back to the very start of
    // the sequence.
    a.Seed(123);
    EXPECT_EQ(draw(a), first);
    dk::EngineConfig config;
    config.seed = 123;
    dk::Engine engine(config); // the engine's source starts from the configured seed
    EXPECT_EQ(draw(engine.random()), first);
}

// --- DateTime and Clock ---------------------------------------------------------------------------

struct CalendarCase {
    // Serves both as the input to Parse and as the exact text ToString must give back.
    const char* text;
    long long seconds;
    int dayOfWeek; // 0 Sunday
};

TEST(DateTime, CalendarArithmetic) {
    // Day 0 is a Thursday (4). Second -1 belongs to the day before, so division must round down:
    // weekday 3, not 4. 951827696 is day 11016 plus 45296 seconds, and (4 + 11016) % 7 is 2. The
    // year 3000 needs more than 32 bits of seconds.
    const CalendarCase cases[] = {
        {"1970-01-01 00:00:00", 0, 4},          {"1969-12-31 23:59:59", -1, 3},
        {"2000-02-29 12:34:56", 951827696, 2}, {"2024-01-01 00:00:00", 1704067200, 1},
        {"2024-12-31 23:59:59", 1735689599, 2}, {"3000-01-01 00:00:00", 32503680000, 3},
    };
    for (const CalendarCase& c : cases) {
        SCOPED_TRACE(c.text);
        dk::DateTime t;
        ASSERT_TRUE(dk::DateTime::Parse(c.text, t));
        EXPECT_EQ(t.ToSeconds(), c.seconds);
        EXPECT_EQ(t.DayOfWeek(), c.dayOfWeek);
        EXPECT_EQ(dk::DateTime::FromSeconds(c.seconds), t);
        EXPECT_EQ(t.ToString(), c.text);
    }
}

TEST(DateTime, ParseRefusesAnythingButTheExactFormat) {
    // The entries cover days past the end of the month (29 February in a common year among them),
    // each field just out of range, and wrong shapes. "+024" has the right length but would pass a
    // number reader that accepts signs.
    const char* bad[] = {"",
                         "2024-02-30 00:00:00",
                         "2023-02-29 00:00:00",
                         "2024-13-01 00:00:00",
                         "2024-00-10 00:00:00",
                         "2024-01-05 24:00:00",
                         "2024-01-05 00:60:00",
                         "2024-01-05 00:00:60",
                         "2024-1-05 00:00:00",
                         " 2024-01-05 00:00:00",
                         "2024-01-05 00:00:00 ",
                         "2024-01-05T00:00:00",
                         "+024-01-05 00:00:00",
                         "2024-01-05"};
    for (const char* text : bad) {
        // A recognisable start value shows up a parse that stores some fields before it fails on a
        // later one.
        dk::DateTime t{1999, 9, 9, 9, 9, 9};
        EXPECT_FALSE(dk::DateTime::Parse(text, t)) << '"' << text << '"';
        EXPECT_EQ(t, (dk::DateTime{1999, 9, 9, 9, 9, 9})) << "left untouched";
    }
    dk::DateTime leap;
    EXPECT_TRUE(dk::DateTime::Parse("2024-02-29 23:59:59", leap));
}

TEST(Clock, SetClockRunsOnWithUnscaledFrameTime) {
    dk::Engine engine;
    EXPECT_FALSE(engine.clock().IsSet());
    dk::DateTime start;
    ASSERT_TRUE(dk::DateTime::Parse("2024-12-31 23:59:30", start));
    engine.clock().Set(start);
    EXPECT_EQ(engine.clock().Now(), start);
    engine.time().timeScale = 0.0f; // the calendar does not pause with the game
    // 60 * 45 frames of 1/60 s make 45 seconds, which carries 23:59:30 over the minute, hour, day,
    // month and year at once.
    for (int i = 0; i < 60 * 45; ++i)
        engine.Frame(1 / 60.0f);
    EXPECT_EQ(engine.clock().Now().ToString(), "2025-01-01 00:00:15");
    engine.clock().UseSystem();
    EXPECT_FALSE(engine.clock().IsSet());
    EXPECT_GT(engine.clock().Now().year, 2024);
}

// --- Settings -----------------------------------------------------------------------------------

TEST(Settings, SurviveAReopenOnlyAfterSave) {
    enginetest::TempFolder folder;
    // Tab and newline also separate keys, values and entries in the file, so they have to be
    // encoded on saving and restored on loading, without confusing them with the literal
    // backslashes. The last three bytes are one UTF-8 character.
    const std::string tricky = "tab\there\nnew line \\ back\\slash \xed\x95\x9c";
    {
        dk::EngineConfig config;
        config.dataDir = folder.Path();
        dk::Engine engine(config);
        dk::Settings& s = engine.settings();
        s.SetString("GDPR_COUNTRY", "KR");
        s.SetString("odd\tkey", tricky);
        s.SetInt("GDPR_AGREE", 1);
        s.SetFloat("volume", 0.35f);
        s.SetString("gone", "x");
        s.DeleteKey("gone");
        ASSERT_TRUE(s.Save());
        // Set after Save, so the engine's destruction at the end of this scope must not write it
        // out.
        s.SetString("unsaved", "lost");
    }
    dk::EngineConfig config;
    config.dataDir = folder.Path();
    dk::Engine engine(config);
    const dk::Settings& s = engine.settings();
    EXPECT_EQ(s.GetString("GDPR_COUNTRY"), "KR");
    EXPECT_EQ(s.GetString("odd\tkey"), tricky);
    EXPECT_EQ(s.GetInt("GDPR_AGREE"), 1);
    EXPECT_FLOAT_EQ(s.GetFloat("volume"), 0.35f);
    EXPECT_FALSE(s.HasKey("gone"));
    EXPECT_FALSE(s.HasKey("unsaved"));
    EXPECT_EQ(s.GetInt("GDPR_COUNTRY", -3), -3); // not a number: the fallback
    EXPECT_EQ(s.GetString("missing", "fallback"), "fallback");
}

TEST(Settings, DamagedLinesAreSkippedAndTheRestKept) {
    enginetest::TempFolder folder;
    {
        std::ofstream out(folder.File("settings.txt"));
        // The second line has no tab and is dropped; the third starts with one, so its key is
        // empty. "12x" loads as text, but GetInt returns the fallback 5 rather than the leading
        // 12.
        out << "good\tvalue\nno tab on this line\n\tempty key\nint\t12x\n";
    }
    dk::Settings s;
    s.Open(folder.File("settings.txt"));
    EXPECT_EQ(s.GetString("good"), "value");
    EXPECT_EQ(s.GetString(""), "empty key");
    EXPECT_EQ(s.GetInt("int", 5), 5);
    s.DeleteAll();
    ASSERT_TRUE(s.Save());
    s.Open(folder.File("settings.txt"));
    EXPECT_FALSE(s.HasKey("good"));
}

TEST(Settings, SaveReportsAFolderThatCannotBeWritten) {
    enginetest::TempFolder folder;
    dk::Settings s;
    // Neither parent folder exists, and Save reports failure instead of creating them.
    s.Open(folder.File("missing/folder/settings.txt"));
    s.SetInt("a", 1);
    EXPECT_FALSE(s.Save());
    dk::Settings neverOpened;
    EXPECT_FALSE(neverOpened.Save());
}

// A write that fails leaves no temporary file behind: not on a full disk (a file-size limit stands in
// for it), not when a folder stands where the file should go.
TEST(Settings, AFailedSaveLeavesNoTemporaryFile) {
    struct Case {
        const char* name;
        bool fullDisk;
        bool folderInPlace;
    };
    for (const Case& c :
         {Case{"a full disk", true, false}, Case{"a folder in place of the file", false, true}}) {
        SCOPED_TRACE(c.name);
        enginetest::TempFolder folder;
        const std::string path = folder.File("settings.txt");
        // The inner folder makes the target a non-empty directory, which neither a rename nor a
        // plain remove can replace.
        if (c.folderInPlace)
            std::filesystem::create_directories(path + "/inside");
        dk::Settings s;
        s.Open(path);
        // Far longer than the 64-byte limit set below, so the write cannot fit.
        s.SetString("long", std::string(4096, 'x'));
        rlimit before{};
        getrlimit(RLIMIT_FSIZE, &before);
        // By default SIGXFSZ ends the process; when it is ignored, the oversized write returns an
        // error that Save can report.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        if (c.fullDisk) {
            rlimit tiny = before;
            // Only the soft limit is lowered. The hard limit stays, so the process may raise the
            // soft one again afterwards.
            tiny.rlim_cur = 64;
            setrlimit(RLIMIT_FSIZE, &tiny);
        }
        // The result is held until the limit and the handler are restored, because both apply to
        // the whole process and would also affect files the test framework writes.
        const bool saved = s.Save();
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_FALSE(saved);
        EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    }
}

TEST(Paths, ConfiguredFoldersAreMadeAndThrowawayOnesRemoved) {
    enginetest::TempFolder folder;
    // Declared outside the scope so the path can still be checked once the engine is gone.
    std::string throwaway;
    {
        dk::EngineConfig config;
        config.dataDir = folder.File("data/nested");
        dk::Engine engine(config);
        EXPECT_TRUE(std::filesystem::is_directory(engine.paths().persistentDataPath));
        throwaway = engine.paths().temporaryCachePath; // not configured: a fresh folder of its own
        EXPECT_TRUE(std::filesystem::is_directory(throwaway));
        EXPECT_NE(throwaway, folder.Path());
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder.File("data/nested")));
    EXPECT_FALSE(std::filesystem::exists(throwaway));
}

// --- Mailbox ------------------------------------------------------------------------------------

TEST(Mailbox, WorkFromAnotherThreadRunsOnTheFrameThreadInOrder) {
    dk::Engine engine;
    // Both containers are touched only by the posted work and by this thread, so they need no lock
    // as long as the work runs inside Frame.
    std::vector<int> order;
    std::set<std::thread::id> ranOn;
    constexpr int kPosts = 2000;
    std::thread worker([&] {
        // Each job copies i, since the loop has moved on by the time the job runs.
        for (int i = 0; i < kPosts; ++i)
            engine.mailbox().Post([&order, &ranOn, i] {
                order.push_back(i);
                ranOn.insert(std::this_thread::get_id());
            });
    });
    // Leaving the loop means that all 2000 jobs have run, so the join only waits for the worker to
    // finish.
    while (order.size() < kPosts) // frames run while the worker is still posting
        engine.Frame(1 / 60.0f);
    worker.join();
    std::vector<int> expected(kPosts);
    for (int i = 0; i < kPosts; ++i)
        expected[i] = i;
    EXPECT_EQ(order, expected);
    EXPECT_EQ(ranOn, std::set<std::thread::id>{std::this_thread::get_id()});
}

TEST(Mailbox, WorkPostedWhileDrainingWaitsForTheNextFrame) {
    dk::Engine engine;
    int inner = 0;
    // The outer job runs in the first frame and posts the inner one during that drain. It must
    // stay pending, or work that keeps reposting itself could hold a frame forever.
    engine.mailbox().Post([&] { engine.mailbox().Post([&] { ++inner; }); });
    engine.Frame(0.01f);
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(engine.mailbox().Pending(), 1u);
    engine.Frame(0.01f);
    EXPECT_EQ(inner, 1);
}

} // namespace
