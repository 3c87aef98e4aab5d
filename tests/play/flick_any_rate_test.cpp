// One physical flick, the same path in fractions of the design as shown over the same 120 ms, played at every
// frame rate a phone or monitor runs at and on every screen shape: the ball flies the same arc and
// the throw ends the same way.

#include "tests/play/PlayFixture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using dk::TouchPhase;
using playtest::Court;

// Keeps the highest point of a thrown ball's flight, step by step (frames can hold two steps).
class ApexProbe : public dk::Behaviour {
public:
    explicit ApexProbe(BallScript* ball) : m_ball(ball) {}
    bool thrown = false;
    glm::vec3 apex{0.0f, -1e9f, 0.0f};
    void PhysicsStep() override {
        if (m_ball->IsThrowing())
            thrown = true;
        if (!thrown)
            return;
        const glm::vec3 p = m_ball->transform().Position();
        if (p.y > apex.y)
            apex = p;
    }

private:
    BallScript* m_ball;
};

struct Display {
    int fps;
    glm::ivec2 screen;
};

struct Outcome {
    glm::vec3 apex;
    int score;
};

constexpr float kFlickSeconds = 0.12f;
constexpr float kReleaseHeight = 0.36f; // of the screen height, straight below the hoop

Outcome PlayFlick(const Display& display) {
    Court court(playtest::LevelOne, 1, scenes::kSceneInGameIndex, display.screen);
    const float frame = 1.0f / static_cast<float>(display.fps);
    court.Seconds(3.5f, frame); // the opening is over; at a score of 0 the rim stands still
    BallScript* ball = court.Ball(4);
    auto* probe = ball->gameObject().AddComponent<ApexProbe>(ball);
    const glm::vec2 from = court.ScreenOfBall(4);
    const glm::vec2 hoop = court.ScreenOf({0.0f, 0.0f, 0.0f});
    // Heights are fractions of the portrait design as shown: a taller screen shows it in its middle
    // with more of the court above and below.
    const dk::Screen& screen = court.engine->screen();
    const float designBottom = (static_cast<float>(screen.height) - screen.DesignHeight()) * 0.5f;
    const glm::vec2 to{hoop.x, designBottom + kReleaseHeight * screen.DesignHeight()};
    court.engine->input().SetTouch(TouchPhase::Began, from);
    court.Frames(1, frame);
    for (float t = frame; t < kFlickSeconds; t += frame) {
        court.engine->input().SetTouch(TouchPhase::Moved, from + (to - from) * (t / kFlickSeconds));
        court.Frames(1, frame);
    }
    court.engine->input().SetTouch(TouchPhase::Ended, to);
    court.Seconds(3.0f, frame);
    EXPECT_TRUE(probe->thrown);
    return {probe->apex, court.Goal()->Score};
}

class FlickAnyRate : public ::testing::TestWithParam<Display> {};

TEST_P(FlickAnyRate, FliesTheSameArcAndEndsTheSameWay) {
    static const Outcome reference = PlayFlick({60, {720, 1280}});
    ASSERT_GT(reference.score, 0) << "the reference flick scores";
    const Display& display = GetParam();
    const Outcome outcome = PlayFlick(display);
    const float tolerance = 0.01f;
    EXPECT_NEAR(outcome.apex.y, reference.apex.y, std::abs(reference.apex.y) * tolerance) << "apex height";
    EXPECT_NEAR(outcome.apex.z, reference.apex.z, std::abs(reference.apex.z) * tolerance) << "apex distance";
    EXPECT_NEAR(outcome.apex.x, reference.apex.x, 0.05f) << "apex side";
    EXPECT_EQ(outcome.score, reference.score);
}

std::vector<Display> AllDisplays() {
    std::vector<Display> displays;
    for (int fps : {30, 60, 90, 120, 144, 240})
        for (glm::ivec2 screen :
             {glm::ivec2{450, 800}, glm::ivec2{720, 1280}, glm::ivec2{1080, 2340}, glm::ivec2{1440, 3200}})
            displays.push_back({fps, screen});
    return displays;
}

INSTANTIATE_TEST_SUITE_P(Displays, FlickAnyRate, ::testing::ValuesIn(AllDisplays()),
                         [](const ::testing::TestParamInfo<Display>& info) {
                             return std::to_string(info.param.fps) + "fps_" +
                                    std::to_string(info.param.screen.x) + "x" +
                                    std::to_string(info.param.screen.y);
                         });

} // namespace
