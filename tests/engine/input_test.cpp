// The first touch and the back key as the engine samples them at the start of each frame.

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using dk::TouchPhase;

// One frame: what the front end says before it (may be nothing), then what the game reads.
struct Step {
    std::function<void(dk::Input&)> before;
    // With 0 here the step's phase, position and delta are not compared, because the test goes on
    // to the next step before it reads a touch.
    int count;
    TouchPhase phase;
    glm::vec2 position;
    // Movement since the previous sample: going from {10, 10} to {15, 30} gives {5, 20}. A touch
    // that has just begun has none.
    glm::vec2 delta;
};

struct InputCase {
    const char* name;
    // Run in order on one Input, so what a step expects depends on the state left by the steps
    // before it.
    std::vector<Step> steps;
};

// Says nothing, yet the frame still changes the state: a held touch turns Stationary, an ended or
// cancelled one disappears, and a release held back by a quick tap comes out.
const auto kNothing = [](dk::Input&) {};
// States the phase outright. The lambda captures by copy because it runs long after this function
// has returned.
auto Touch(TouchPhase phase, float x, float y) {
    return [=](dk::Input& in) { in.SetTouch(phase, {x, y}); };
}
// Gives a position only, so Input has to work out the phase: Began for a new stroke, Stationary at
// the same place, Moved at another.
auto Down(float x, float y) {
    return [=](dk::Input& in) { in.SetFingerDown({x, y}); };
}
// Ends the stroke in progress; when there is none, the count stays 0.
auto Up(float x, float y) {
    return [=](dk::Input& in) { in.SetFingerUp({x, y}); };
}

const InputCase kCases[] = {
    {"PressDragHoldRelease",
     {{Touch(TouchPhase::Began, 10, 10), 1, TouchPhase::Began, {10, 10}, {0, 0}},
      {Touch(TouchPhase::Moved, 15, 30), 1, TouchPhase::Moved, {15, 30}, {5, 20}},
      {kNothing, 1, TouchPhase::Stationary, {15, 30}, {0, 0}},
      {Touch(TouchPhase::Ended, 15, 30), 1, TouchPhase::Ended, {15, 30}, {0, 0}},
      {kNothing, 0, TouchPhase::Ended, {15, 30}, {0, 0}}}},
    {"CancelledTouchIsGoneAfterOneFrame",
     {{Touch(TouchPhase::Began, 1, 1), 1, TouchPhase::Began, {1, 1}, {0, 0}},
      {Touch(TouchPhase::Canceled, 1, 1), 1, TouchPhase::Canceled, {1, 1}, {0, 0}},
      {kNothing, 0, TouchPhase::Canceled, {1, 1}, {0, 0}}}},
    {"LastStatementBeforeTheFrameWins",
     {{[](dk::Input& in) {
           in.SetTouch(TouchPhase::Began, {1, 1});
           in.SetTouch(TouchPhase::Began, {2, 3});
       },
       1, TouchPhase::Began, {2, 3}, {0, 0}},
      {[](dk::Input& in) { in.ClearTouch(); }, 0, TouchPhase::Began, {2, 3}, {0, 0}}}},
    {"FingerEventsDeriveThePhase",
     {{Down(100, 200), 1, TouchPhase::Began, {100, 200}, {0, 0}},
      {Down(100, 200), 1, TouchPhase::Stationary, {100, 200}, {0, 0}},
      {Down(110, 250), 1, TouchPhase::Moved, {110, 250}, {10, 50}},
      {[](dk::Input& in) {
           in.SetFingerDown({120, 260}); // several motion events in one frame: the last one counts
           // The delta is measured from the last sampled position, not from the event before it:
           // {130, 270} - {110, 250} = {20, 20}.
           in.SetFingerDown({130, 270});
       },
       1, TouchPhase::Moved, {130, 270}, {20, 20}},
      {Up(130, 270), 1, TouchPhase::Ended, {130, 270}, {0, 0}},
      {Down(5, 5), 1, TouchPhase::Began, {5, 5}, {0, 0}}}},
    {"QuickTapBetweenTwoFramesIsKept",
     {{[](dk::Input& in) {
           in.SetFingerDown({50, 60});
           // Both events fall before one sample. The press is reported first, at its own place
           // {50, 60}; the release waits for the next frame and arrives as Ended at {52, 61},
           // hence the delta {2, 1} there.
           in.SetFingerUp({52, 61});
       },
       1, TouchPhase::Began, {50, 60}, {0, 0}},
      {kNothing, 1, TouchPhase::Ended, {52, 61}, {2, 1}},
      {kNothing, 0, TouchPhase::Ended, {52, 61}, {0, 0}}}},
    {"ReleaseWithoutPressIsNothing",
     {{Up(3, 3), 0, TouchPhase::Began, {0, 0}, {0, 0}}}},
};

class InputPhases : public ::testing::TestWithParam<InputCase> {};

TEST_P(InputPhases, FollowTheFrontEndsStatements) {
    dk::Input input;
    int frame = 0;
    for (const Step& step : GetParam().steps) {
        SCOPED_TRACE(testing::Message() << "frame " << ++frame);
        step.before(input);
        // The order is that of a real frame: statements first, then one sample, then reading.
        input.Sample();
        // Fatal, because GetTouch(0) below needs a touch to exist and later steps build on this
        // state.
        ASSERT_EQ(input.TouchCount(), step.count);
        if (step.count == 0)
            continue;
        const dk::Touch& t = input.GetTouch(0);
        EXPECT_EQ(t.phase, step.phase);
        EXPECT_EQ(t.position, step.position);
        EXPECT_EQ(t.deltaPosition, step.delta);
        EXPECT_EQ(t.fingerId, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, InputPhases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Pins the numbers themselves: reordering the enumerators would pass the tests that compare them
// by name, but fail here.
TEST(InputPhases, NumberedAsThePlatformDoes) {
    EXPECT_EQ(static_cast<int>(TouchPhase::Began), 0);
    EXPECT_EQ(static_cast<int>(TouchPhase::Moved), 1);
    EXPECT_EQ(static_cast<int>(TouchPhase::Stationary), 2);
    EXPECT_EQ(static_cast<int>(TouchPhase::Ended), 3);
    EXPECT_EQ(static_cast<int>(TouchPhase::Canceled), 4);
}

TEST(InputBackKey, PressedForExactlyOneFrame) {
    dk::Input input;
    input.Sample();
    EXPECT_FALSE(input.BackPressed());
    input.PressBack();
    EXPECT_FALSE(input.BackPressed()); // not before the frame samples it
    input.Sample();
    EXPECT_TRUE(input.BackPressed());
    // There was no PressBack since the last sample, so this one clears the key.
    input.Sample();
    EXPECT_FALSE(input.BackPressed());
}


// A screen whose game covers only a frame (a pillarboxed one): a finger that goes down outside it is
// never reported, wherever it moves; one that goes down inside is reported to its end, also outside.
TEST(InputArea, AStrokeThatBeginsOutsideTheAreaIsNotReported) {
    const glm::vec2 areaMin{100, 0}, areaMax{500, 720};
    const struct {
        const char* name;
        glm::vec2 down, move;
        // Settled by where the finger goes down and kept for the whole stroke; a point exactly on
        // the left edge, x = 100, counts as inside.
        bool reported;
    } cases[] = {
        {"in the band, moved into the frame", {50, 300}, {300, 300}, false},
        {"in the right band", {600, 300}, {300, 300}, false},
        {"in the frame, moved into the band", {300, 300}, {50, 300}, true},
        {"on the frame's edge", {100, 300}, {300, 300}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dk::Input input;
        input.SetFingerDown(c.down);
        input.Sample(areaMin, areaMax);
        EXPECT_EQ(input.TouchCount(), c.reported ? 1 : 0);
        input.SetFingerDown(c.move);
        input.Sample(areaMin, areaMax);
        // The move crosses the border in the first three cases, and the count must stay as it was
        // after the press.
        EXPECT_EQ(input.TouchCount(), c.reported ? 1 : 0);
        input.SetFingerUp(c.move);
        input.Sample(areaMin, areaMax);
        // A reported touch still counts in the frame that says Ended; it is gone only at the
        // sample after that.
        EXPECT_EQ(input.TouchCount(), c.reported ? 1 : 0);
        if (c.reported)
            EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
        // The next stroke, inside, is reported again.
        input.Sample(areaMin, areaMax);
        // The ended touch was dropped by the sample above, so this is a new stroke, and the
        // refusal of an earlier one must not carry over to it.
        input.SetFingerDown({300, 300});
        input.Sample(areaMin, areaMax);
        ASSERT_EQ(input.TouchCount(), 1);
        EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    }
}

// The engine samples with the screen's frame: on a landscape window the side bands take no touches.
TEST(InputArea, TheEngineTakesTouchesOnlyInTheScreensFrame) {
    dk::Engine engine;
    engine.screen().width = 1280;
    engine.screen().height = 720;
    // Centred in the window: (1280 - 405) / 2 = 437.5, so it ends at 842.5 and the cases just
    // outside it are 436.5 and 843.5.
    const dk::PixelRect frame = engine.screen().Frame(); // 405 wide, from x = 437.5
    const struct {
        float x;
        int count;
    } cases[] = {{frame.x - 1.0f, 0}, {frame.x + 1.0f, 1}, {640.0f, 1}, {frame.x + frame.width + 1.0f, 0}, {5.0f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        engine.input().SetFingerDown({c.x, 360.0f});
        // Frame samples the input itself, so the test makes no Sample call of its own.
        engine.Frame(1.0f / 60.0f);
        EXPECT_EQ(engine.input().TouchCount(), c.count);
        // Lifts the finger and runs two frames, one to report Ended and one to drop the touch, so
        // that the next case on this shared engine starts without one.
        engine.input().SetFingerUp({c.x, 360.0f});
        engine.Frame(1.0f / 60.0f);
        engine.Frame(1.0f / 60.0f);
    }
}

} // namespace
