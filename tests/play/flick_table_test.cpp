// Flicks from the rack in the real single-player scene, with real physics: which score, which miss.

#include "tests/play/PlayFixture.h"

#include <gtest/gtest.h>

namespace {

using playtest::Court;
using playtest::Flick;

struct FlickCase {
    const char* name;
    int ball;        // rack ball under the finger at the press
    float endY;      // screen pixels; the flick ends straight below the hoop's screen x
    int frames;      // move frames between press and release
    int points;      // what the goal adds; 0 for a miss
    const char* firstContact; // tag of the first thing the thrown ball touches
    bool touchesBoard;        // the backboard is touched before the ball settles
};

std::ostream& operator<<(std::ostream& out, const FlickCase& c) { return out << c.name; }

class FlickTable : public ::testing::TestWithParam<FlickCase> {};

TEST_P(FlickTable, GivesItsOutcome) {
    const FlickCase& c = GetParam();
    Court court(playtest::LevelOne, 1, playtest::kCourtOnlyScene); // no opening pad in the way
    BallScript* ball = court.Ball(c.ball);
    auto* contacts = ball->gameObject().AddComponent<playtest::ContactLog>();
    const glm::vec2 hoop = court.ScreenOf({0.0f, 0.0f, 0.0f});
    court.Play(Flick{court.ScreenOfBall(c.ball), {hoop.x, c.endY}, c.frames});
    EXPECT_TRUE(ball->IsThrowing());
    EXPECT_FALSE(court.Balls()->_isCatch);

    court.Seconds(3.0f);
    EXPECT_EQ(court.Goal()->Score, c.points);
    EXPECT_EQ(court.Data().iGoalCount, c.points > 0 ? 1 : 0);
    ASSERT_FALSE(contacts->tags.empty());
    EXPECT_EQ(contacts->tags.front(), c.firstContact);
    EXPECT_EQ(contacts->Touched("BackBoard"), c.touchesBoard);
    EXPECT_FALSE(ball->IsThrowing()) << "every flight ends on the floor";
}

// Measured on the court as built: a quick flick released between about 400 and 480 pixels (the hoop
// shows at 480) drops clean; a little lower or higher it touches the front or back of the ring and may
// still fall in; lower still it falls short, higher it clangs off the back of the ring or the board.
INSTANTIATE_TEST_SUITE_P(
    Rack, FlickTable,
    ::testing::Values(
        FlickCase{"CleanThreeFromTheMiddle", 4, 440.0f, 3, 3, "Land", false},
        FlickCase{"CleanThreeFromTheLeftEnd", 1, 420.0f, 3, 3, "Land", false},
        FlickCase{"CleanThreeFromTheRightEnd", 7, 460.0f, 5, 3, "Land", false},
        FlickCase{"FrontRimThenInForTwo", 4, 380.0f, 3, 2, "Rim", false},
        FlickCase{"BackRimThenInForTwo", 2, 500.0f, 3, 2, "Rim", false},
        FlickCase{"BankedOffTheBoardForTwo", 6, 620.0f, 3, 2, "BackBoard", true},
        FlickCase{"LowReleaseFallsShort", 4, 250.0f, 3, 0, "Land", false},
        FlickCase{"LowReleaseHitsTheFrontRimAndBouncesOut", 3, 300.0f, 3, 0, "Rim", false},
        FlickCase{"HighReleaseClangsOffTheBackRim", 4, 550.0f, 3, 0, "Rim", false},
        FlickCase{"TooHighHitsTheBoardAndMisses", 5, 590.0f, 3, 0, "BackBoard", true},
        // A slow finger (about 30 pixels a frame) throws at 22 units per second instead of 27.
        FlickCase{"SlowFlickFallsShort", 4, 440.0f, 10, 0, "Land", false}),
    [](const ::testing::TestParamInfo<FlickCase>& info) { return std::string(info.param.name); });

} // namespace
