// The game on screens of every shape, as a player meets it through the start-up: on the menu (with
// the shop and the quit question), in a level, its pause and its result, every control a finger can
// reach lies inside the screen's frame and no ad that is up covers it or the open popup's card; in
// the level the hoop and the rack's balls are seen inside the frame.

#include "platform/engine/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiHitTest.h"
#include "platform/ui/UiTree.h"
#include "services/AdClearance.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Shape {
    int width, height;
};

constexpr Shape kShapes[] = {{450, 800},  {480, 1040},  {720, 1280},  {768, 1024},
                             {1280, 720}, {1080, 1080}, {1080, 2340}, {1440, 3200}};

constexpr float kSlack = 0.5f; // pixels of rounding allowed at the frame's edges

bool Intersects(const dk::Rect& a, const dk::Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

bool Inside(const dk::Rect& r, const dk::PixelRect& frame) {
    return r.min.x >= frame.x - kSlack && r.min.y >= frame.y - kSlack &&
           r.max.x <= frame.x + frame.width + kSlack && r.max.y <= frame.y + frame.height + kSlack;
}

std::string Describe(const dk::Rect& r) {
    std::ostringstream text;
    text << "(" << r.min.x << "," << r.min.y << ")-(" << r.max.x << "," << r.max.y << ")";
    return text.str();
}

class ScreenShapes : public testing::TestWithParam<Shape>, public testsupport::GameHarness {
protected:
    void SetUp() override {
        StartEngine();
        engine->screen().width = GetParam().width;
        engine->screen().height = GetParam().height;
    }

    // The buttons a finger reaches at their centres, ads left aside: the ones that must be on screen
    // and clear of the ads.
    std::vector<dk::Button*> ReachableButtons() {
        dk::GameObject* ads = engine->Find("HouseAds");
        if (ads)
            ads->SetActive(false);
        std::vector<dk::Button*> candidates;
        dk::WalkUi(*engine, [&](const dk::UiNode& node) {
            auto* button = node.object->GetComponent<dk::Button>();
            if (button && button->IsActive() && button->IsInteractable() && node.groupInteractable)
                candidates.push_back(button);
        });
        std::vector<dk::Button*> reachable;
        for (dk::Button* button : candidates) {
            const dk::Rect rect = dk::ComputePlacement(button->gameObject()).ScreenRect();
            if (dk::UiHitTest(*engine, rect.Center()) == button)
                reachable.push_back(button);
        }
        if (ads)
            ads->SetActive(true);
        return reachable;
    }

    // Every fault of the screen as it is now; `cards` are popups whose whole card (title included)
    // must stay clear of the ads. `minButtons` guards against a screen that failed to open.
    void ExpectSoundLayout(const std::string& screen, const std::vector<std::string>& cards = {},
                           size_t minButtons = 1) {
        SCOPED_TRACE(screen);
        const dk::PixelRect frame = engine->screen().Frame();
        const std::vector<dk::Rect> ads = AdClearance::ShownAdRects(*engine);
        const std::vector<dk::Button*> buttons = ReachableButtons();
        EXPECT_GE(buttons.size(), minButtons);
        for (dk::Button* button : buttons) {
            const dk::Rect rect = dk::ComputePlacement(button->gameObject()).ScreenRect();
            const std::string& name = button->gameObject().Name();
            EXPECT_TRUE(Inside(rect, frame)) << name << " " << Describe(rect) << " leaves the frame";
            for (const dk::Rect& ad : ads)
                EXPECT_FALSE(Intersects(rect, ad))
                    << name << " " << Describe(rect) << " under the ad " << Describe(ad);
        }
        for (const std::string& card : cards) {
            const dk::GameObject* object = engine->Find(card);
            ASSERT_NE(object, nullptr) << card << " is not shown";
            const dk::Rect rect = dk::ComputePlacement(*object).ScreenRect();
            EXPECT_TRUE(Inside(rect, frame)) << card << " " << Describe(rect) << " leaves the frame";
            for (const dk::Rect& ad : ads)
                EXPECT_FALSE(Intersects(rect, ad))
                    << card << " " << Describe(rect) << " under the ad " << Describe(ad);
        }
    }

    size_t ShownAds() { return AdClearance::ShownAdRects(*engine).size(); }

    void ExpectCourtInFrame() {
        const dk::Camera* camera = dk::Camera::Main(*engine);
        ASSERT_NE(camera, nullptr);
        const dk::PixelRect frame = engine->screen().Frame();
        std::vector<std::string> names{"Rim"};
        for (int n = 1; n <= 7; ++n)
            names.push_back("Ball_" + std::to_string(n));
        for (const std::string& name : names) {
            const dk::GameObject* object = engine->Find(name);
            if (!object)
                continue; // balls beyond the rack's upgrade level are not built
            const glm::vec3 p = camera->WorldToScreenPoint(object->transform().Position());
            EXPECT_GT(p.z, 0.0f) << name;
            EXPECT_TRUE(frame.Contains(p.x, p.y)) << name << " at " << p.x << "," << p.y;
        }
    }
};

TEST_P(ScreenShapes, EveryControlIsOnScreenAndClearOfTheAds) {
    // Through the intro and start-up, so that the ads are set up as a player meets them.
    Console("scene 0\nseconds 8\nclick EveryDayOkBt\nseconds 1\n");
    ASSERT_EQ(engine->ActiveScene(), 3);
    ExpectSoundLayout("menu", {}, 8);

    Console("click ShopBt\nseconds 1\n");
    ASSERT_TRUE(Shown("ShopCloseBt"));
    ExpectSoundLayout("shop", {}, 3);
    Console("click ShopCloseBt\nseconds 1\n");

    Console("key back\nseconds 1.5\n");
    ASSERT_TRUE(Shown("QuitPopupPanel"));
    EXPECT_EQ(ShownAds(), 1u); // the medium rectangle
    ExpectSoundLayout("quit question", {"QuitPopupPanelCard"}, 2);
    Console("click QuitPopupPanelNoBt\nseconds 0.5\n");

    Console(
        "set iStageKind 1\nset iStageLevel 1\nset iPurposeScore 30\nset fLeftTime 40\nscene 4\nseconds 3\n");
    ASSERT_EQ(engine->ActiveScene(), 4);
    EXPECT_EQ(ShownAds(), 1u); // the top banner
    ExpectSoundLayout("level");
    ExpectCourtInFrame();

    Console("click PauseButton\nseconds 1.5\n");
    ASSERT_TRUE(Shown("pausePopup"));
    EXPECT_EQ(ShownAds(), 1u); // the medium rectangle instead of the banner
    ExpectSoundLayout("pause", {"pausePopup"}, 5);
    Console("click ExitButton\nseconds 0.5\n");
    ASSERT_TRUE(Shown("RealExitPopup"));
    ExpectSoundLayout("pause's exit question", {"RealExitPopup"}, 2);
    Console("click RealExitPopupNo\nseconds 0.5\nclick ResumeButton\nseconds 0.5\n");
    ASSERT_FALSE(Shown("pausePopup"));

    Console("set fLeftTime 1\nseconds 6\n");
    ASSERT_TRUE(Shown("failResult") || Shown("successResult")) << "no result panel after the clock ran out";
    ExpectSoundLayout("result", {}, 2);
}

std::string ShapeName(const testing::TestParamInfo<Shape>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapes, testing::ValuesIn(kShapes), ShapeName);

} // namespace
