// The ball in the real scene: pick-up, drag record, throw speed, drops, the rack and the sounds.

#include "play/MainTexture.h"
#include "tests/play/PlayFixture.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace {

using dk::TouchPhase;
using playtest::Court;
using playtest::Flick;
using playtest::ThrowProbe;

std::vector<glm::vec2> Repeat(glm::vec2 step, int count) {
    return std::vector<glm::vec2>(static_cast<size_t>(count), step);
}

// --- the throw speed -------------------------------------------------------------------------

struct SpeedCase {
    const char* name;
    std::vector<glm::vec2> steps; // finger movement per 1/60 s on a screen 1280 high
    float speed;                  // units per second along the throw direction
};

std::ostream& operator<<(std::ostream& out, const SpeedCase& c) {
    return out << c.name;
}

// A frame rate and a screen: the same finger speed in heights of the design as shown (the screen's
// height on 9:16, the middle 9:16 of a taller screen) per second throws the same.
struct Display {
    int fps;
    glm::ivec2 screen;
};

// Drags ball 4 with the finger steps of `c` played back at `display` (each step spread over the
// frames of its 1/60 s, scaled to the design's height on screen), releases, and returns the throw velocity.
glm::vec3 ThrowAt(const SpeedCase& c, const Display& display) {
    Court court(playtest::LevelOne, 1, scenes::kSceneInGameIndex, display.screen);
    const float frame = 1.0f / static_cast<float>(display.fps);
    const float perFrame = 60.0f / static_cast<float>(display.fps);         // 1/60-s steps per frame
    const float toPixels = court.engine->screen().DesignHeight() / 1280.0f; // the design as shown
    BallScript* ball = court.Ball(4);
    auto* probe = ball->gameObject().AddComponent<ThrowProbe>(ball);
    glm::vec2 at = court.ScreenOfBall(4);
    court.engine->input().SetTouch(TouchPhase::Began, at);
    court.Frames(1, frame);
    const int frames = static_cast<int>(std::lround(static_cast<float>(c.steps.size()) / perFrame));
    for (int f = 0; f < frames; ++f) {
        const glm::vec2 step =
            c.steps[std::min(c.steps.size() - 1, static_cast<size_t>(static_cast<float>(f) * perFrame))];
        at += step * perFrame * toPixels;
        court.engine->input().SetTouch(TouchPhase::Moved, at);
        court.Frames(1, frame);
    }
    court.engine->input().SetTouch(TouchPhase::Ended, at);
    court.Seconds(0.05f, frame); // long enough for a physics step at any rate
    EXPECT_TRUE(probe->caught);
    return probe->velocity;
}

class ThrowSpeed : public ::testing::TestWithParam<std::tuple<SpeedCase, Display>> {};

TEST_P(ThrowSpeed, FollowsTheFingersAverageSpeedAtAnyRateAndSize) {
    const auto& [c, display] = GetParam();
    const glm::vec3 velocity = ThrowAt(c, display);
    const glm::vec3 expected = BallScript::ThrowDirection() * c.speed;
    EXPECT_NEAR(velocity.x, expected.x, 1e-3f);
    EXPECT_NEAR(velocity.y, expected.y, 2e-3f);
    EXPECT_NEAR(velocity.z, expected.z, 2e-3f);
}

const SpeedCase kSpeedCases[] = {
    // Above 40 a frame the power stays min(p, 2) = 2: 25 + 2.
    {"AverageAbove40", Repeat({0.0f, 60.0f}, 4), 27.0f},
    // 36 a frame: 25 + 2 + 36 / 40 * 3 - 7.
    {"Average36", Repeat({0.0f, 36.0f}, 5), 22.7f},
    // 20 a frame: 25 + 2 + 20 / 40 * 3 - 7.
    {"Average20", Repeat({0.0f, 20.0f}, 8), 21.5f},
};
const Display kDisplays[] = {{30, {720, 1280}},  {60, {720, 1280}},  {90, {720, 1280}}, {120, {720, 1280}},
                             {144, {720, 1280}}, {240, {720, 1280}}, {60, {450, 800}},  {144, {450, 800}},
                             {60, {1080, 2340}}, {120, {1440, 3200}}};

std::string SpeedCaseName(const ::testing::TestParamInfo<std::tuple<SpeedCase, Display>>& info) {
    const SpeedCase& c = std::get<0>(info.param);
    const Display& d = std::get<1>(info.param);
    return std::string(c.name) + "_" + std::to_string(d.fps) + "fps_" + std::to_string(d.screen.x) + "x" +
           std::to_string(d.screen.y);
}

INSTANTIATE_TEST_SUITE_P(Ball, ThrowSpeed,
                         ::testing::Combine(::testing::ValuesIn(kSpeedCases), ::testing::ValuesIn(kDisplays)),
                         SpeedCaseName);

// At 60 frames per second on a 1280-high screen the record holds pixels per frame, as it always did.
TEST(Ball, AtSixtyFramesTheRecordIsInPixelsPerFrame) {
    // Exactly 40 lowers the power by 4: 25 + 2 - 4.
    EXPECT_NEAR(glm::length(ThrowAt({"Exactly40", Repeat({0.0f, 40.0f}, 5), 23.0f}, {60, {720, 1280}})),
                23.0f, 1e-3f);
    // Up 250 at once, then eleven small moves down: the record keeps only those, so the average is
    // downward and the power is -3 although the release is above the pick-up.
    std::vector<glm::vec2> steps{{0.0f, 250.0f}};
    for (int i = 0; i < 11; ++i)
        steps.push_back({0.0f, -5.0f});
    EXPECT_NEAR(glm::length(ThrowAt({"DownwardAverage", steps, 22.0f}, {60, {720, 1280}})), 22.0f, 1e-3f);
}

// A release with no move event at all records nothing: the power stays min(p, 2).
TEST(Ball, AReleaseWithoutMovesKeepsTheDragPower) {
    Court court;
    BallScript* ball = court.Ball(4);
    auto* probe = ball->gameObject().AddComponent<ThrowProbe>(ball);
    const glm::vec2 at = court.ScreenOfBall(4);
    court.Touch(TouchPhase::Began, at);
    court.Touch(TouchPhase::Ended, at + glm::vec2(0.0f, 300.0f));
    court.Frames(1);
    ASSERT_TRUE(probe->caught);
    EXPECT_NEAR(glm::length(probe->velocity), 27.0f, 1e-3f);
}

TEST(Ball, ReleaseSpeedDoesNotDependOnTheDispatchThatDeliveredIt) {
    // With 0.02 s frames every release comes from a physics step. A last frame of 1 ms cannot fill a
    // step, so the frame delivers the release: the throw is the same.
    auto throwWith = [](float releaseDt) {
        Court court;
        BallScript* ball = court.Ball(4);
        auto* probe = ball->gameObject().AddComponent<ThrowProbe>(ball);
        glm::vec2 at = court.ScreenOfBall(4);
        court.engine->input().SetTouch(TouchPhase::Began, at);
        court.Frames(1, 0.02f);
        for (int i = 0; i < 4; ++i) {
            at.y += 60.0f;
            court.engine->input().SetTouch(TouchPhase::Moved, at);
            court.Frames(1, 0.02f);
        }
        court.engine->input().SetTouch(TouchPhase::Ended, at);
        court.Frames(1, releaseDt);
        court.Frames(1, 0.02f);
        return probe->caught ? glm::length(probe->velocity) : 0.0f;
    };
    EXPECT_NEAR(throwWith(0.02f), 27.0f, 1e-3f);
    EXPECT_NEAR(throwWith(0.001f), 27.0f, 1e-3f);
}

// A person carries the ball up, holds it still, then flicks: the stillness before the last ~100 ms
// does not weaken the flick. Holding still right up to the release is a weak throw (no speed).
struct PauseCase {
    int fps;
    float flickSeconds; // 0: no flick after the pause
    float speed;
    float restSeconds = 0.0f; // the finger rests this long after the flick before it lifts
};

class ThrowAfterAPause : public ::testing::TestWithParam<PauseCase> {};

TEST_P(ThrowAfterAPause, OnlyTheLastTenthOfASecondCounts) {
    const PauseCase& c = GetParam();
    Court court;
    const float frame = 1.0f / static_cast<float>(c.fps);
    BallScript* ball = court.Ball(4);
    auto* probe = ball->gameObject().AddComponent<ThrowProbe>(ball);
    glm::vec2 at = court.ScreenOfBall(4);
    court.engine->input().SetTouch(TouchPhase::Began, at);
    court.Frames(1, frame);
    at.y += 80.0f; // carried up slowly, then held still for half a second
    court.engine->input().SetTouch(TouchPhase::Moved, at);
    court.Frames(1, frame);
    for (int i = 0; i < c.fps / 2; ++i) {
        court.engine->input().SetTouch(TouchPhase::Stationary, at);
        court.Frames(1, frame);
    }
    // The flick: 50 units of a 1280-high screen per 1/60 s (above the full-power 40).
    const int flickFrames = static_cast<int>(std::lround(c.flickSeconds / frame));
    for (int i = 0; i < flickFrames; ++i) {
        at.y += 50.0f * 60.0f * frame;
        court.engine->input().SetTouch(TouchPhase::Moved, at);
        court.Frames(1, frame);
    }
    for (int i = 0; i < static_cast<int>(std::lround(c.restSeconds / frame)); ++i) {
        court.engine->input().SetTouch(TouchPhase::Stationary, at);
        court.Frames(1, frame);
    }
    court.engine->input().SetTouch(TouchPhase::Ended, at);
    court.Seconds(0.05f, frame);
    ASSERT_TRUE(probe->caught);
    EXPECT_NEAR(glm::length(probe->velocity), c.speed, 1e-3f) << c.fps << " frames per second";
}

INSTANTIATE_TEST_SUITE_P(Ball, ThrowAfterAPause,
                         ::testing::Values(PauseCase{30, 0.1f, 27.0f}, PauseCase{60, 0.1f, 27.0f},
                                           PauseCase{120, 0.1f, 27.0f}, PauseCase{240, 0.1f, 27.0f},
                                           // held still to the end: the finger speed is 0, power -3
                                           PauseCase{30, 0.0f, 22.0f}, PauseCase{60, 0.0f, 22.0f},
                                           PauseCase{240, 0.0f, 22.0f},
                                           // a frame or two without movement before the lift (a slow
                                           // display, events that came late) is no stop
                                           PauseCase{30, 0.1f, 27.0f, 0.034f},
                                           PauseCase{60, 0.1f, 27.0f, 0.034f},
                                           PauseCase{240, 0.1f, 27.0f, 0.04f},
                                           // resting longer before the lift is a stop
                                           PauseCase{60, 0.1f, 22.0f, 0.2f}));

// --- the movement record ---------------------------------------------------------------------

// Slot 0 holds the newest movement and each frame counts once (the touch is dispatched on every
// physics step and once more in the frame); with all ten used the oldest falls out.
TEST(Ball, TheRecordKeepsTheTenNewestFramesNewestFirst) {
    Court court;
    BallScript* ball = court.Ball(4);
    glm::vec2 at = court.ScreenOfBall(4);
    court.Touch(TouchPhase::Began, at);
    ASSERT_TRUE(ball->IsHeld());
    for (int i = 1; i <= 11; ++i) {
        at += glm::vec2(static_cast<float>(i), static_cast<float>(2 * i));
        court.Touch(TouchPhase::Moved, at);
    }
    for (int slot = 0; slot < 10; ++slot) {
        const float movement = static_cast<float>(11 - slot);
        EXPECT_EQ(ball->_saveDeltaPos[static_cast<size_t>(slot)], glm::vec3(movement, 2.0f * movement, 1.0f))
            << "slot " << slot << " holds movement " << 11 - slot;
    }
}

// --- drops -----------------------------------------------------------------------------------

struct DropCase {
    const char* name;
    float releaseDy; // pixels from the pick-up point
};

std::ostream& operator<<(std::ostream& out, const DropCase& c) {
    return out << c.name;
}

class Drop : public ::testing::TestWithParam<DropCase> {};

TEST_P(Drop, AReleaseAtOrBelowThePickUpHeightDropsTheBallSilently) {
    Court court;
    BallScript* ball = court.Ball(4);
    const glm::vec2 at = court.ScreenOfBall(4);
    court.Touch(TouchPhase::Began, at);
    court.Touch(TouchPhase::Moved, at + glm::vec2(30.0f, 40.0f));
    court.Touch(TouchPhase::Moved, at + glm::vec2(30.0f, GetParam().releaseDy));
    court.Touch(TouchPhase::Ended, at + glm::vec2(30.0f, GetParam().releaseDy));
    EXPECT_FALSE(ball->IsHeld());
    EXPECT_FALSE(ball->IsThrowing());
    EXPECT_FALSE(court.Balls()->_isCatch);
    EXPECT_EQ(ball->_saveDeltaPos[0].z, 1.0f) << "a drop keeps the movement record";
    court.Seconds(2.0f);
    EXPECT_EQ(court.Audio().PlayCount("Audio/20"), 0) << "no throw sound";
    for (const dk::AudioPlayRecord& play : court.Audio().Plays())
        if (play.clipPath == "Audio/7")
            EXPECT_NE(play.volume, 1.0f) << "a dropped ball never lands at full volume";
    EXPECT_LT(ball->transform().Position().y, -2.0f) << "fell back to the floor";
    // It rests and can be picked up again at once.
    court.Touch(TouchPhase::Began, court.ScreenOfBall(4));
    EXPECT_TRUE(ball->IsHeld());
}

INSTANTIATE_TEST_SUITE_P(Ball, Drop,
                         ::testing::Values(DropCase{"SameHeight", 0.0f}, DropCase{"Lower", -20.0f}),
                         [](const ::testing::TestParamInfo<DropCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(Ball, ADropSetsTheTinyForwardVelocity) {
    Court court;
    BallScript* ball = court.Ball(3);
    const glm::vec2 at = court.ScreenOfBall(3);
    court.Touch(TouchPhase::Began, at);
    court.Touch(TouchPhase::Moved, at + glm::vec2(0.0f, 5.0f));
    court.engine->input().SetTouch(TouchPhase::Ended, at);
    court.Frames(1, 0.02f); // the release comes from the step, before the floor is reached
    const glm::vec3 v = ball->gameObject().GetComponent<dk::Rigidbody>()->velocity;
    EXPECT_NEAR(v.z, 0.005f, 1e-4f);
    EXPECT_NEAR(v.x, 0.0f, 1e-6f);
    EXPECT_LT(v.y, 0.0f) << "gravity only";
}

// --- holding -----------------------------------------------------------------------------------

TEST(Ball, AThrownBallCannotBeCaughtUntilItLands) {
    Court court;
    BallScript* ball = court.Ball(4);
    court.Play(Flick{court.ScreenOfBall(4), {360.0f, 440.0f}, 3});
    court.Frames(10);
    ASSERT_TRUE(ball->IsThrowing());
    court.Touch(TouchPhase::Began, court.ScreenOf(ball->transform().Position()));
    EXPECT_FALSE(ball->IsHeld());
    EXPECT_FALSE(court.Balls()->_isCatch);
    court.Touch(TouchPhase::Ended, {0.0f, 0.0f});

    // Another ball can be picked up meanwhile.
    court.Touch(TouchPhase::Began, court.ScreenOfBall(2));
    EXPECT_TRUE(court.Ball(2)->IsHeld());
    court.Touch(TouchPhase::Ended, court.ScreenOfBall(2));

    court.Seconds(6.0f); // landed and rolled back to the rack
    ASSERT_FALSE(ball->IsThrowing());
    court.Touch(TouchPhase::Began, court.ScreenOf(ball->transform().Position()));
    EXPECT_TRUE(ball->IsHeld());
}

TEST(Ball, OneTouchOnTwoOverlappingBallsHoldsOnlyOne) {
    Court court;
    court.Object("Ball_5")->transform().SetPosition(court.Object("Ball_4")->transform().Position());
    court.Frames(1);
    court.Touch(TouchPhase::Began, court.ScreenOfBall(4));
    const int held = (court.Ball(4)->IsHeld() ? 1 : 0) + (court.Ball(5)->IsHeld() ? 1 : 0);
    EXPECT_EQ(held, 1);
    EXPECT_TRUE(court.Balls()->_isCatch);
}

TEST(Ball, ACancelledTouchKeepsTheBallAndTheNextTouchDragsAndThrowsIt) {
    Court court;
    BallScript* first = court.Ball(4);
    BallScript* second = court.Ball(6);
    const glm::vec2 at = court.ScreenOfBall(4);
    court.Touch(TouchPhase::Began, at);
    court.Touch(TouchPhase::Moved, at + glm::vec2(0.0f, 30.0f));
    court.Touch(TouchPhase::Canceled, at + glm::vec2(0.0f, 30.0f));
    court.engine->input().ClearTouch();
    court.Frames(3);
    EXPECT_TRUE(first->IsHeld()) << "a cancelled touch leaves the ball held";

    const glm::vec2 other = court.ScreenOfBall(6);
    court.Touch(TouchPhase::Began, other);
    EXPECT_FALSE(second->IsHeld()) << "one ball at a time";
    court.Touch(TouchPhase::Moved, other + glm::vec2(0.0f, 80.0f));
    const glm::vec2 firstOnScreen = court.ScreenOf(first->transform().Position());
    EXPECT_NEAR(firstOnScreen.x, other.x, 25.0f) << "the held ball follows the new finger";
    court.Touch(TouchPhase::Moved, other + glm::vec2(0.0f, 200.0f));
    court.Touch(TouchPhase::Ended, other + glm::vec2(0.0f, 200.0f));
    EXPECT_TRUE(first->IsThrowing());
    EXPECT_FALSE(second->IsThrowing());
    EXPECT_FALSE(court.Balls()->_isCatch);
}

TEST(Ball, FollowsTheFingerInTheLowerHalfAndIsReleasedAtTheMiddle) {
    Court court;
    BallScript* ball = court.Ball(4);
    const glm::vec2 at = court.ScreenOfBall(4);
    court.Touch(TouchPhase::Began, at);
    court.Touch(TouchPhase::Moved, {500.0f, 300.0f});
    const glm::vec3 held = ball->transform().Position();
    EXPECT_FLOAT_EQ(held.z, BallScript::kDragZ);
    const glm::vec2 onScreen = court.ScreenOf(held);
    EXPECT_NEAR(onScreen.x, 500.0f, 15.0f);
    EXPECT_NEAR(onScreen.y, 300.0f, 15.0f);
    EXPECT_TRUE(ball->IsHeld());
    // Reaching the upper half throws at once, from where the ball was.
    court.Touch(TouchPhase::Moved, {500.0f, 700.0f});
    EXPECT_FALSE(ball->IsHeld());
    EXPECT_TRUE(ball->IsThrowing());
    EXPECT_EQ(court.Audio().PlayCount("Audio/20"), 1) << "the throw sound";
}

TEST(Ball, TheVersusSceneHasNoRimMoverAndHoldsBallsFurtherAway) {
    Court court;
    court.Rim()->SetEnabled(false);
    court.Touch(TouchPhase::Began, court.ScreenOfBall(4));
    court.Touch(TouchPhase::Moved, {360.0f, 300.0f});
    EXPECT_FLOAT_EQ(court.Ball(4)->transform().Position().z, BallScript::kDragZVersus);
}

// --- screens that block touches ------------------------------------------------------------------

TEST(Ball, PopupsAndTheTimeOutPictureBlockPickUps) {
    {
        Court court;
        court.Data().bIsPopup = true;
        court.Touch(TouchPhase::Began, court.ScreenOfBall(4));
        EXPECT_FALSE(court.Ball(4)->IsHeld());
    }
    {
        Court court;
        court.engine->CreateObject("TimeOutImg");
        court.Touch(TouchPhase::Began, court.ScreenOfBall(4));
        EXPECT_FALSE(court.Ball(4)->IsHeld());
    }
    {
        // A popup that opens while a ball is held releases it at the next move.
        Court court;
        const glm::vec2 at = court.ScreenOfBall(4);
        court.Touch(TouchPhase::Began, at);
        court.Touch(TouchPhase::Moved, at + glm::vec2(0.0f, 100.0f));
        court.Data().bIsPopup = true;
        court.Touch(TouchPhase::Moved, at + glm::vec2(0.0f, 150.0f));
        EXPECT_FALSE(court.Ball(4)->IsHeld());
        EXPECT_TRUE(court.Ball(4)->IsThrowing());
        EXPECT_FALSE(court.Balls()->_isCatch);
    }
}

// --- the rack --------------------------------------------------------------------------------------

struct RackCase {
    int iBallNumUP;
    std::vector<int> hidden; // with the menu's left-out numbers 2, 5 and 7
};

std::ostream& operator<<(std::ostream& out, const RackCase& c) {
    return out << "iBallNumUP " << c.iBallNumUP;
}

class RackSize : public ::testing::TestWithParam<RackCase> {};

TEST_P(RackSize, LeavesOutTheDrawnBalls) {
    const RackCase& c = GetParam();
    Court court([&c](hDataManager& data) {
        playtest::LevelOne(data);
        data.iBallNumUP = c.iBallNumUP;
        data.iDestroyBallNum = 2;
        data.iDestroyBallNum2 = 5;
        data.iDestroyBallNum3 = 7;
    });
    int shown = 0;
    for (int number = 1; number <= 7; ++number) {
        const bool hidden = std::find(c.hidden.begin(), c.hidden.end(), number) != c.hidden.end();
        dk::GameObject* ball = court.Object("Ball_" + std::to_string(number));
        ASSERT_NE(ball, nullptr);
        EXPECT_EQ(ball->ActiveSelf(), !hidden) << ball->Name();
        shown += ball->ActiveSelf() ? 1 : 0;
    }
    EXPECT_EQ(shown, 7 - static_cast<int>(c.hidden.size()));
    for (int number : c.hidden) {
        court.Touch(TouchPhase::Began, court.ScreenOfBall(number));
        EXPECT_FALSE(court.Balls()->_isCatch) << "hidden Ball_" << number << " cannot be picked up";
        court.Touch(TouchPhase::Ended, court.ScreenOfBall(number));
    }
}

INSTANTIATE_TEST_SUITE_P(Ball, RackSize,
                         ::testing::Values(RackCase{0, {2, 5, 7}}, RackCase{1, {2, 5}}, RackCase{2, {2}},
                                           RackCase{3, {}}, RackCase{4, {}}));

// --- sounds ------------------------------------------------------------------------------------------

TEST(Ball, LandingsSoundAtFullThenFallingVolumesThenNotAtAll) {
    Court court;
    BallScript* ball = court.Ball(4);
    auto* contacts = ball->gameObject().AddComponent<playtest::ContactLog>();
    court.Play(Flick{court.ScreenOfBall(4), {360.0f, 250.0f}, 3}); // falls short onto the floor
    court.Seconds(4.0f);
    const int landings = static_cast<int>(std::count(contacts->tags.begin(), contacts->tags.end(), "Land"));
    ASSERT_GE(landings, 2);
    std::vector<float> volumes;
    for (const dk::AudioPlayRecord& play : court.Audio().Plays())
        if (play.clipPath == "Audio/7")
            volumes.push_back(play.volume);
    const std::vector<float> expected{1.0f, 0.4f, 0.2f};
    ASSERT_EQ(volumes.size(), std::min<size_t>(static_cast<size_t>(landings), 3));
    for (size_t i = 0; i < volumes.size(); ++i)
        EXPECT_FLOAT_EQ(volumes[i], expected[i]) << "landing " << i + 1;
}

TEST(Ball, RimTouchClearsTheCleanShotAndBackSpinAndRingsTheRim) {
    for (bool sound : {true, false}) {
        Court court(
            [sound](hDataManager& data) {
                playtest::LevelOne(data);
                data.bIsSound = sound;
            },
            1, playtest::kCourtOnlyScene); // no opening pad in the way
        BallScript* ball = court.Ball(4);
        auto* contacts = ball->gameObject().AddComponent<playtest::ContactLog>();
        court.Play(Flick{court.ScreenOfBall(4), {360.0f, 300.0f}, 3});
        EXPECT_TRUE(ball->_isCleanShot);
        EXPECT_TRUE(ball->IsBackSpin());
        const float spinBefore = ball->transform().EulerAngles().x;
        court.Frames(1);
        EXPECT_NE(ball->transform().EulerAngles().x, spinBefore) << "spinning backwards";
        for (int i = 0; i < 120 && contacts->tags.empty(); ++i)
            court.Frames(1);
        ASSERT_FALSE(contacts->tags.empty());
        ASSERT_EQ(contacts->tags.front(), "Rim");
        EXPECT_FALSE(ball->_isCleanShot);
        EXPECT_FALSE(ball->IsBackSpin());
        EXPECT_EQ(court.Audio().PlayCount(court::kRimClip), sound ? 1 : 0);
        if (!sound) {
            EXPECT_EQ(court.Audio().PlayCount("Audio/7"), 0);
            EXPECT_EQ(court.Audio().PlayCount("Audio/20"), 0);
        }
    }
}

} // namespace

namespace {

// --- the stage look --------------------------------------------------------------------------------

TEST(Ball, EachStageDressesTheBallsInItsPictureAndAnyOtherKindLeavesThem) {
    auto ballPicture = [](int stageKind) {
        Court court([stageKind](hDataManager& data) {
            playtest::LevelOne(data);
            data.iStageKind = stageKind;
        });
        return MainTexture(*court.Object("Ball_1"));
    };
    const std::string asBuilt = ballPicture(0);
    EXPECT_EQ(asBuilt.rfind("170923/ball", 0), std::string::npos) << "kind 0 keeps the scene's look";
    for (int kind = 1; kind <= 6; ++kind)
        EXPECT_EQ(ballPicture(kind), "170923/ball" + std::to_string(kind)) << "stage " << kind;
    EXPECT_EQ(ballPicture(7), asBuilt);
    EXPECT_EQ(ballPicture(-1), asBuilt);
}

// --- the throw sound and the back spin ---------------------------------------------------------------

TEST(Ball, AThrowSoundsOnceAtFullVolumeAndSpinsTheBallBackUntilItLands) {
    Court court;
    BallScript* ball = court.Ball(4);
    auto* contacts = ball->gameObject().AddComponent<playtest::ContactLog>();
    court.Audio().ClearRecords();
    court.Play(Flick{court.ScreenOfBall(4), {360.0f, 250.0f}, 3}); // short: straight onto the floor
    ASSERT_TRUE(ball->IsThrowing());
    std::vector<float> throwVolumes;
    for (const dk::AudioPlayRecord& play : court.Audio().Plays())
        if (play.clipPath == "Audio/20")
            throwVolumes.push_back(play.volume);
    EXPECT_EQ(throwVolumes, std::vector<float>{1.0f});

    // 500 degrees a second backwards (towards the player) about the world x axis: 50 degrees in 0.1 s.
    const glm::quat before = ball->transform().Rotation();
    court.Frames(6);
    ASSERT_TRUE(contacts->tags.empty()) << "still in the air";
    const glm::quat turn = ball->transform().Rotation() * glm::inverse(before);
    EXPECT_NEAR(glm::degrees(glm::angle(turn)), 50.0f, 0.5f);
    EXPECT_NEAR(glm::axis(turn).x, -1.0f, 1e-3f);

    for (int i = 0; i < 240 && contacts->tags.empty(); ++i)
        court.Frames(1);
    ASSERT_FALSE(contacts->tags.empty());
    ASSERT_EQ(contacts->tags.front(), "Land");
    EXPECT_FALSE(ball->IsBackSpin());
    EXPECT_FALSE(ball->IsThrowing());
}

} // namespace
