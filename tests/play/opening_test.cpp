// The opening of a single-player level in the real scene: the stage music, and the pad that swings
// away two seconds after the load and starts the level clock.

#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "play/IngameBgm.h"
#include "play/StageOpening.h"
#include "play/StartBlockPad.h"
#include "scenes/Scene_InGame.h"
#include "tests/services/sound_ads_world.h"

#include <gtest/gtest.h>

namespace {

using soundads::kFrame;
using soundads::World;

constexpr int kFrameLimit = 60 * 20; // frames

struct Opening {
    explicit Opening(bool isSound, int stageKind = 1) {
        world.Data().bIsSound = isSound;
        soundads::FirstLevel(world.Data(), stageKind);
        world.Load(scenes::kSceneInGameIndex); // the frame that loads the scene is frame 0
    }
    dk::GameObject* Pad() const { return world.engine->FindIncludingInactive("StartBlockPad"); }
    void Frames(int count, float dt = kFrame) {
        world.Frames(count, dt);
        allFrames += count;
        if (world.engine->time().timeScale > 0.0f)
            frames += count; // paused frames do not count towards the opening
    }
    bool Waiting() const { return !world.Data().bTimeCountStart && allFrames < kFrameLimit; }
    // Runs frames until the level clock starts; the frames since the load (paused ones left out),
    // or -1.
    int FramesUntilClock(float dt = kFrame) {
        while (Waiting())
            Frames(1, dt);
        return world.Data().bTimeCountStart ? frames : -1;
    }

    mutable World world;
    int frames = 0;
    int allFrames = 0;
};

// 2 s of waiting, then 91 degrees at 1.5 degrees a frame from 280 to the first angle in [11, 20].
constexpr int kWaitFrames = 121; // the first frame, then 2 s of waits that end after the frame
constexpr int kSwingFrames = 61;

TEST(StartBlockPad, StartsTheClockTwoSecondsPlusTheSwingAfterTheLoad) {
    Opening opening(true);
    dk::GameObject* pad = opening.Pad();
    ASSERT_NE(pad, nullptr);
    EXPECT_NEAR(pad->transform().EulerAngles().x, kPadStartAngleX, 1e-3f);

    opening.Frames(114); // 1.9 s
    EXPECT_FALSE(opening.world.Data().bTimeCountStart);
    EXPECT_NEAR(pad->transform().EulerAngles().x, kPadStartAngleX, 1e-3f) << "the pad waits still";
    EXPECT_EQ(opening.world.Audio().PlayCount("Audio/pad"), 0);

    EXPECT_NEAR(opening.FramesUntilClock(), kWaitFrames + kSwingFrames, 2) << "about 2 s + 1 s of swing";
    const float angleX = pad->transform().EulerAngles().x;
    EXPECT_GE(angleX, 11.0f);
    EXPECT_LE(angleX, 20.0f);
    EXPECT_FALSE(pad->ActiveSelf()) << "the pad is gone";
    EXPECT_EQ(opening.world.Audio().PlayCount("Audio/pad"), 1);
}

TEST(StartBlockPad, SoundOffStillSwingsAndStartsTheClockAfterTheSameTime) {
    Opening withSound(true);
    Opening silent(false);
    const int heard = withSound.FramesUntilClock();
    const int unheard = silent.FramesUntilClock();
    EXPECT_GT(heard, kWaitFrames);
    EXPECT_EQ(unheard, heard);
    EXPECT_FALSE(silent.Pad()->ActiveSelf());
    EXPECT_TRUE(silent.world.Audio().Plays().empty()) << "no music and no pad sound";
}

TEST(StartBlockPad, APadStartingInsideTheStopWindowGoesOnTheFirstSwingingFrame) {
    for (float startAngle : {11.0f, 12.0f, 15.0f, 18.0f}) {
        Opening opening(true);
        // Scene data: its orientation, before the pad's first frame.
        opening.Pad()->transform().SetLocalEulerAngles({startAngle, 180.0f, 0.0f});
        int swinging = -1;
        while (opening.Waiting()) {
            opening.Frames(1);
            if (swinging < 0 && opening.Pad()->GetComponent<StartBlockPad>()->IsSwinging())
                swinging = opening.frames;
        }
        EXPECT_EQ(opening.frames, swinging + 1) << "start " << startAngle;
        EXPECT_FALSE(opening.Pad()->ActiveSelf());
    }
}

TEST(StartBlockPad, WaitsInScaledTimeAndDoesNotSwingWhilePaused) {
    Opening opening(true);
    opening.Frames(60);
    opening.world.engine->time().timeScale = 0.0f;
    opening.Frames(180);
    EXPECT_FALSE(opening.world.Data().bTimeCountStart);
    EXPECT_EQ(opening.world.Audio().PlayCount("Audio/pad"), 0) << "the wait stood still";
    opening.world.engine->time().timeScale = 1.0f;
    EXPECT_NEAR(opening.FramesUntilClock(), kWaitFrames + kSwingFrames, 2) << "3 paused seconds do not count";
}

TEST(StartBlockPad, FramesOfATenthOfASecondStillStopInTheWindow) {
    Opening opening(false);
    const int frames = opening.FramesUntilClock(0.1f);
    EXPECT_GT(frames, 20);
    EXPECT_LT(frames, 40) << "a 9-degree step cannot jump over the 9-degree window";
}

TEST(IngameBgm, PlaysTheMusicOfTheStageAndTheFirstStagesForAnyOtherKind) {
    const struct {
        int stageKind;
        const char* music;
    } cases[] = {{1, "Audio/t1"}, {2, "Audio/t2"}, {3, "Audio/t3"}, {4, "Audio/t4"},
                 {5, "Audio/t5"}, {6, "Audio/t6"}, {0, "Audio/t1"}, {7, "Audio/t1"}};
    for (const auto& c : cases) {
        Opening opening(true, c.stageKind);
        auto* bgm = opening.world.engine->FindObjectOfType<IngameBgm>();
        ASSERT_NE(bgm, nullptr);
        ASSERT_NE(bgm->_Bgm, nullptr);
        EXPECT_EQ(bgm->_Bgm->ClipPath(), c.music) << "stage " << c.stageKind;
        EXPECT_FALSE(bgm->_Bgm->IsPlaying()) << "its own source only holds the clip";
        EXPECT_TRUE(opening.world.Audio().IsClipPlaying(c.music)) << "stage " << c.stageKind;
        EXPECT_EQ(bgm->Stage6_bgm->path, "Audio/t6");
        EXPECT_EQ(StageMusicPath(c.stageKind), std::string(c.music));
    }
}

} // namespace
