// The score and time texts of the single-player scene.

#include "tests/play/PlayFixture.h"

#include "play/DigitsFormat.h"
#include "platform/ui/Text.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

using playtest::Court;

std::string TextOf(Court& court, const char* name) { return court.Object(name)->GetComponent<dk::Text>()->text; }

// The minimum counts digits only and the sign comes on top, so -7 at 3 gives the four characters
// "-007". LLONG_MIN is included because its magnitude does not fit in a long long, so plain
// negation would overflow.
TEST(Digits, PadToTheMinimumAndKeepEveryDigit) {
    struct Case {
        long long value;
        int digits;
        const char* text;
    };
    for (const Case& c : {Case{7, 3, "007"}, Case{0, 3, "000"}, Case{1234, 3, "1234"}, Case{9, 2, "09"},
                          Case{10, 2, "10"}, Case{-7, 3, "-007"}, Case{LLONG_MIN, 2, "-9223372036854775808"}})
        EXPECT_EQ(FormatDigits(c.value, c.digits), c.text) << c.value;
}

TEST(ScoreView, ShowsTheCarriedScoreOnItsFirstFrameAndEveryGoalAfter) {
    Court court([](hDataManager& data) {
        playtest::LevelOne(data);
        data.iSaveScore = 7;
    });
    EXPECT_EQ(TextOf(court, "ScoreText"), "007");
    // Setting the field directly skips AddScore, so the text stays at "007" until ScoreReText is
    // called by name below.
    court.Goal()->Score = 1234;
    court.Frames(3);
    EXPECT_EQ(TextOf(court, "ScoreText"), "007") << "rebuilt only on goals";
    ASSERT_TRUE(court.engine->operations().CallOnType(*court.engine, "ScoreView", "ScoreReText", ""));
    EXPECT_EQ(TextOf(court, "ScoreText"), "1234");
}

TEST(TimeView, ShowsTheWholeSecondsLeftWithTwoDigits) {
    Court court;
    struct Case {
        float left;
        const char* text;
    };
    // Fractions are cut towards zero, not rounded: 9.99 gives "09", -0.3 gives "00" without a
    // sign, and -1.5 gives "-01".
    for (const Case& c : {Case{40.0f, "40"}, Case{9.99f, "09"}, Case{5.9f, "05"}, Case{0.4f, "00"},
                          Case{-0.3f, "00"}, Case{-1.5f, "-01"}, Case{123.0f, "123"}}) {
        // Set before the frame, since the text is read after just one. An exact 40 would show "39"
        // if that frame took time off first.
        court.Data().fLeftTime = c.left;
        court.Frames(1);
        EXPECT_EQ(TextOf(court, "TimeText"), c.text) << c.left;
    }
}

} // namespace
