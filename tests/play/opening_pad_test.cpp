// The opening pad stands solid in front of the hoop: balls thrown before it has swung away bounce off
// it, so nothing scores before the level clock runs. The same throws score once the pad is gone.

#include "tests/play/PlayFixture.h"

#include <gtest/gtest.h>

namespace {

using playtest::Court;

// Launches every ball of the rack in turn, five frames apart, on the flight of a quick flick released
// in the middle of the rack that drops cleanly through the still ring. The balls are launched
// directly, so that the test depends on the court and not on how a finger's flick is measured.
void LaunchTheRack(Court& court, float dt) {
    const glm::vec3 release{0.0f, 2.0f, -9.8f};
    const glm::vec3 velocity = BallScript::ThrowDirection() * 27.0f; // units per second
    for (int number = 1; number <= court::kBallCount; ++number) {
        dk::GameObject* ball = court.Object("Ball_" + std::to_string(number));
        ball->transform().SetPosition(release);
        ball->GetComponent<dk::Rigidbody>()->velocity = velocity;
        court.Seconds(5.0f / 60.0f, dt);
    }
}

// The score when the level clock starts (the pad has just gone), and 3 seconds later.
struct Scores {
    int atClockStart = -1;
    int later = -1;
};
Scores PlayOn(Court& court, float dt) {
    Scores scores;
    EXPECT_TRUE(court.FramesUntil([&] { return court.Data().bTimeCountStart; }, 60 * 10));
    scores.atClockStart = court.Goal()->Score;
    court.Seconds(3.0f, dt);
    scores.later = court.Goal()->Score;
    return scores;
}

TEST(OpeningPad, BallsThrownBeforeTheClockRunsScoreNothing) {
    const struct {
        const char* name;
        float dt;      // seconds per frame
        float startAt; // seconds after the load when the throws begin
    } cases[] = {
        {"in the first second at 60 fps", 1.0f / 60.0f, 0.0f},
        {"in the first second at 30 fps", 1.0f / 30.0f, 0.0f},
        {"in the first second at 144 fps", 1.0f / 144.0f, 0.0f},
        {"just before the swing, at 240 fps", 1.0f / 240.0f, 1.4f},
        {"while the pad swings, at 60 fps", 1.0f / 60.0f, 2.2f},
    };
    for (const auto& c : cases) {
        Court court;
        court.Seconds(c.startAt, c.dt);
        ASSERT_FALSE(court.Data().bTimeCountStart) << c.name;
        LaunchTheRack(court, c.dt);
        const Scores scores = PlayOn(court, c.dt);
        EXPECT_EQ(scores.atClockStart, 0) << c.name << ": nothing scores before the clock runs";
        if (c.startAt < 2.0f) {
            EXPECT_EQ(scores.later, 0) << c.name << ": the pad stopped every ball";
        }
    }
}

// The same launches once the pad has gone: they score, so the pad is what stopped them above.
TEST(OpeningPad, TheSameThrowsScoreOnceThePadIsGone) {
    Court court;
    ASSERT_TRUE(court.FramesUntil([&] { return court.Data().bTimeCountStart; }, 60 * 10));
    LaunchTheRack(court, playtest::kFrame);
    court.Seconds(3.0f);
    EXPECT_GE(court.Goal()->Score, 14) << "the rack goes in";
}

} // namespace
