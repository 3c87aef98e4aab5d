// The one-shot 2D animation: frames in order, one end report per run, reset to play again.

#include "platform/anim/OneShotAnimation.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiFactory.h"
#include "tests/ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Four real frame pictures of 0.1 s each on an image of a popup.
struct Gift {
    // Members are destroyed in reverse order, so the engine goes first and the picture files
    // outlast it.
    uitest::AssetFolder assets;
    std::unique_ptr<dk::Engine> engine;
    dk::Image* image = nullptr;
    dk::OneShotAnimation* anim = nullptr;
    int ends = 0;

    Gift() {
        for (int i = 0; i < 4; ++i)
            assets.AddPicture("UI/gift/frame_" + std::to_string(i), 8 + i, 8);
        engine = std::make_unique<dk::Engine>(uitest::ConfigWithAssets(assets));
        dk::Canvas* canvas = dk::CreateCanvas(*engine, "Canvas");
        image = dk::CreateImage(&canvas->gameObject(), "gift", "");
        anim = image->gameObject().AddComponent<dk::OneShotAnimation>();
        anim->frameSeconds = 0.1f;
        anim->SetFrames({"UI/gift/frame_0", "UI/gift/frame_1", "UI/gift/frame_2", "UI/gift/frame_3"});
        // The lambda holds the address of this Gift, so a Gift must stay where it was built.
        anim->onFinished = [this] { ++ends; };
    }
    void Frames(int count, float dt = 0.05f) { uitest::RunFrames(*engine, count, dt); }
};

TEST(OneShotAnimation, ShowsTheFramesInOrderAndReportsItsEndOnce) {
    Gift g;
    // No engine frame has run yet: set-up alone replaces the empty path the image was created
    // with.
    EXPECT_EQ(g.image->SpritePath(), "UI/gift/frame_0");
    std::vector<std::string> shown;
    // Ten steps of 0.05 s make 0.5 s: two steps for each picture and two beyond the 0.4 s run.
    // Those last two would expose a second end report, or a wrap to frame_0 as a fifth entry in
    // shown.
    for (int i = 0; i < 10; ++i) {
        g.Frames(1);
        if (shown.empty() || shown.back() != g.image->SpritePath())
            shown.push_back(g.image->SpritePath());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"UI/gift/frame_0", "UI/gift/frame_1", "UI/gift/frame_2",
                                               "UI/gift/frame_3"}));
    EXPECT_TRUE(g.anim->IsFinished());
    EXPECT_EQ(g.ends, 1);
    EXPECT_EQ(g.image->SpritePath(), "UI/gift/frame_3"); // the last frame stays
}

TEST(OneShotAnimation, ResetPlaysItAgainWhenItsObjectIsShownAgain) {
    Gift g;
    // As the gift popup does: on the end, hide the animation and rewind it for next time.
    g.anim->onFinished = [&g] {
        // This callback replaces the constructor's, so it has to count for itself.
        ++g.ends;
        g.anim->gameObject().SetActive(false);
        g.anim->Reset();
    };
    // The run ends on the eighth step, and the two steps left over must not move the hidden,
    // rewound animation.
    g.Frames(10);
    EXPECT_EQ(g.ends, 1);
    EXPECT_FALSE(g.anim->IsFinished());
    EXPECT_EQ(g.image->SpritePath(), "UI/gift/frame_0");
    g.Frames(10); // hidden: stands still
    EXPECT_FLOAT_EQ(g.anim->Elapsed(), 0.0f);

    g.anim->gameObject().SetActive(true);
    // Seven steps reach 0.35 s, inside the fourth picture's span of 0.3 to 0.4 s; the eighth
    // completes the run.
    g.Frames(7);
    EXPECT_EQ(g.ends, 1);
    EXPECT_EQ(g.image->SpritePath(), "UI/gift/frame_3");
    g.Frames(1);
    EXPECT_EQ(g.ends, 2);
}

TEST(OneShotAnimation, FollowsTheChosenClock) {
    Gift g;
    g.engine->time().timeScale = 0.0f;
    g.Frames(20);
    EXPECT_FALSE(g.anim->IsFinished());
    g.anim->useUnscaledTime = true;
    g.Frames(8);
    EXPECT_TRUE(g.anim->IsFinished());
}

TEST(OneShotAnimation, WithoutFramesItLastsItsDuration) {
    dk::Engine engine;
    auto* anim = engine.CreateObject("plume")->AddComponent<dk::OneShotAnimation>();
    anim->duration = 1.0f;
    EXPECT_EQ(anim->CurrentFrame(), -1);
    // 0.9 s falls short of the duration, and the two steps after it reach 1.1 s, so float rounding
    // in the sum cannot decide the result.
    uitest::RunFrames(engine, 9, 0.1f);
    EXPECT_FALSE(anim->IsFinished());
    uitest::RunFrames(engine, 2, 0.1f);
    EXPECT_TRUE(anim->IsFinished());
}

} // namespace
