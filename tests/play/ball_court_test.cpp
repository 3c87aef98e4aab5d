// A ball stays on the court: a finger low on the screen holds it on the floor, not in it, on every
// screen shape and also after a paid continue; a ball that leaves the court anyway (below the floor,
// far outside the walls) comes back to its rack place, at rest.

#include "platform/engine/Camera.h"
#include "platform/physics/Rigidbody.h"
#include "play/BallScript.h"
#include "scenes/CourtBuilder.h"
#include "tests/play/challenge_fixture.h"

#include <gtest/gtest.h>

namespace {

using challengetest::Level;

constexpr float kFloorTopAtRack = court::kRackFloorY; // world y of the floor's top under a held ball
constexpr float kWallInside = 5.5f;                   // world x of the side walls' inner faces

struct ScreenSize {
    int width;
    int height;
};
// Phones small, standard and tall, a tablet, and a landscape window.
constexpr ScreenSize kScreens[] = {{450, 800}, {720, 1280}, {1080, 2340}, {1536, 2048}, {1280, 720}};

// A level on a screen of that size; with `continued`, the first level has failed and the player has
// paid the continue, so the play goes on in its 11 seconds.
std::unique_ptr<Level> LevelOn(ScreenSize screen, bool continued) {
    auto level = std::make_unique<Level>([screen, continued](hDataManager& data) {
        dk::Screen& size = dk::Engine::Current()->screen();
        size.width = screen.width;
        size.height = screen.height;
        if (continued) {
            data.fLeftTime = 0.5f;
            data.iDiamond = 400;
        }
    });
    level->WaitForClock();
    if (continued) {
        level->PlayToResult();
        level->Frames(30);
        EXPECT_TRUE(level->Click("ContinueButton"));
        level->Frames(2);
        EXPECT_TRUE(level->Data().bTimeCountStart) << "playing the continue";
    }
    return level;
}

glm::vec2 ScreenOf(Level& level, const glm::vec3& world) {
    const glm::vec3 p = dk::Camera::Main(*level.engine)->WorldToScreenPoint(world);
    return {p.x, p.y};
}
BallScript* BallOf(Level& level, int number) {
    return level.Object("Ball_" + std::to_string(number))->GetComponent<BallScript>();
}
void Touch(Level& level, dk::TouchPhase phase, glm::vec2 at) {
    level.engine->input().SetTouch(phase, at);
    level.Frames(1);
}
// Picks the ball up and drags it down to `low` in five frames, then holds it there for five more.
void HoldLow(Level& level, int number, glm::vec2 low) {
    const glm::vec2 from = ScreenOf(level, BallOf(level, number)->transform().Position());
    Touch(level, dk::TouchPhase::Began, from);
    for (int i = 1; i <= 5; ++i)
        Touch(level, dk::TouchPhase::Moved, from + (low - from) * (static_cast<float>(i) / 5.0f));
    for (int i = 0; i < 5; ++i)
        Touch(level, dk::TouchPhase::Stationary, low);
}
// On the court: above the floor, between the walls, not in flight.
void ExpectOnTheCourt(const BallScript* ball, const std::string& name) {
    const glm::vec3 at = ball->transform().Position();
    EXPECT_GT(at.y, kFloorTopAtRack - 0.2f) << name << ": above the floor";
    EXPECT_LT(std::abs(at.x), kWallInside) << name;
    EXPECT_GT(at.z, -12.0f) << name;
    EXPECT_LT(at.z, 4.0f) << name;
}

struct LowFingerCase {
    float fraction; // finger height, share of the screen height from its bottom edge
    bool thrown;    // released with a flick up from there, else let go where it is
    bool continued; // after a paid continue
};
const LowFingerCase kLowFingerCases[] = {
    {0.01f, false, false}, {0.055f, false, false}, {0.03f, true, false},
    {0.055f, true, false}, {0.03f, false, true},   {0.02f, true, true},
};

TEST(BallOnTheCourt, AFingerLowOnTheScreenHoldsTheBallOnTheFloorAndItStaysInPlay) {
    for (const ScreenSize screen : kScreens) {
        for (const LowFingerCase& c : kLowFingerCases) {
            const std::string name = std::to_string(screen.width) + "x" + std::to_string(screen.height) +
                                     " at " + std::to_string(c.fraction) +
                                     (c.thrown ? " thrown" : " let go") +
                                     (c.continued ? " after a continue" : "");
            std::unique_ptr<Level> level = LevelOn(screen, c.continued);
            BallScript* ball = BallOf(*level, 4);
            const glm::vec2 low{ScreenOf(*level, ball->transform().Position()).x,
                                c.fraction * static_cast<float>(screen.height)};
            HoldLow(*level, 4, low);
            ASSERT_TRUE(ball->IsHeld()) << name;
            EXPECT_GE(ball->transform().Position().y - court::kBallRadius, kFloorTopAtRack - 1e-3f)
                << name << ": the held ball is not in the floor";

            if (c.thrown) {
                const glm::vec2 up{low.x, 0.45f * static_cast<float>(screen.height)};
                for (int i = 1; i <= 3; ++i)
                    Touch(*level, dk::TouchPhase::Moved, low + (up - low) * (static_cast<float>(i) / 3.0f));
                Touch(*level, dk::TouchPhase::Ended, up);
            } else {
                Touch(*level, dk::TouchPhase::Ended, low);
            }
            EXPECT_FALSE(ball->IsHeld()) << name;
            level->Seconds(3.0f);
            ExpectOnTheCourt(ball, name);

            // Still in play: it rolls back to the rack, where the finger picks it up again.
            EXPECT_TRUE(level->FramesUntil(
                [&] { return !ball->IsThrowing() && ball->transform().Position().z < -9.4f; }, 60 * 10))
                << name;
            Touch(*level, dk::TouchPhase::Began, ScreenOf(*level, ball->transform().Position()));
            EXPECT_TRUE(ball->IsHeld()) << name << ": the ball can be picked up again";
            Touch(*level, dk::TouchPhase::Ended, ScreenOf(*level, ball->transform().Position()));
        }
    }
}

// Wherever a ball ends up off the court, it is back at its rack place at rest on the next frame, and
// stays there ready to be picked up.
TEST(BallOnTheCourt, ABallThatLeavesTheCourtReturnsToItsRackPlaceAtRest) {
    const struct {
        const char* name;
        glm::vec3 at;
        glm::vec3 velocity;
    } cases[] = {
        {"fallen through the floor", {0.0f, -8.0f, -5.0f}, {0.0f, -30.0f, 0.0f}},
        {"under the rack", {1.0f, -6.5f, -10.0f}, {0.0f, -5.0f, 0.0f}},
        {"far outside the left wall", {-12.0f, 2.0f, -4.0f}, {-10.0f, 0.0f, 0.0f}},
        {"far outside the right wall", {12.0f, 0.0f, 0.0f}, {5.0f, 5.0f, 0.0f}},
        {"beyond the far end", {0.0f, 3.0f, 12.0f}, {0.0f, 0.0f, 8.0f}},
        {"before the near end", {0.0f, -2.0f, -20.0f}, {0.0f, 0.0f, -8.0f}},
    };
    for (const auto& c : cases) {
        Level level;
        level.WaitForClock();
        BallScript* ball = BallOf(level, 3);
        auto* body = ball->gameObject().GetComponent<dk::Rigidbody>();
        ball->transform().SetPosition(c.at);
        body->velocity = c.velocity;
        level.Frames(2);
        const glm::vec3 rack = court::RackPosition(3);
        EXPECT_LT(glm::length(ball->transform().Position() - rack), 0.05f) << c.name;
        EXPECT_LT(glm::length(body->velocity), 1.0f) << c.name << ": at rest";
        EXPECT_FALSE(ball->IsThrowing()) << c.name;
        EXPECT_TRUE(level.engine->log().Contains("Ball_3 left the court; back in the rack")) << c.name;

        level.Seconds(1.0f);
        EXPECT_LT(glm::length(ball->transform().Position() - rack), 0.3f)
            << c.name << ": it stays in the rack";
        Touch(level, dk::TouchPhase::Began, ScreenOf(level, ball->transform().Position()));
        EXPECT_TRUE(ball->IsHeld()) << c.name;
    }
}

} // namespace
