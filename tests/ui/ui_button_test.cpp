// Buttons: clicking rules, operation-bound handlers, hit testing in drawing order with blockers, and
// the touch router that turns a press and release into a click.

#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiHitTest.h"
#include "tests/ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace {

using glm::vec2;

// A full-screen canvas with two overlapping buttons: "left" (x 100..300) and, drawn later, "right"
// (x 200..400), both y 600..680 on a 720 x 1280 screen.
struct Screen {
    // Declared first because members are initialised in this order: the canvas needs the engine
    // and the buttons need the canvas. The engine is also destroyed last.
    dk::Engine engine;
    dk::Canvas* canvas = dk::CreateCanvas(engine, "Canvas");
    // Cases add their extra elements under this object. They become later siblings of both
    // buttons, so they are drawn above them.
    dk::GameObject& root = canvas->gameObject();
    // The offset counts from the canvas centre (360, 640): -160 puts the button's centre at x 200,
    // and half of the width 200 on each side gives 100..300.
    dk::Button* left = dk::CreateButton(&root, "left", "", {{-160, 0}, {200, 80}});
    dk::Button* right = dk::CreateButton(&root, "right", "", {{-60, 0}, {200, 80}});

    // Turns the hit into a name so that a failed case prints which button took the point; "none"
    // stands for a null result.
    std::string HitName(vec2 pixel) {
        dk::Button* hit = dk::UiHitTest(engine, pixel);
        return hit ? hit->gameObject().Name() : "none";
    }
};

// One row of the hit test table: `arrange` changes a fresh Screen, then `pixel` is tested and must
// reach the button named `expected`, or "none".
struct HitCase {
    const char* name;
    std::function<void(Screen&)> arrange;
    vec2 pixel;
    const char* expected;
};

// The parent decides where the blocker stands in the drawing order. It is returned so that a case
// can switch off the object or its raycast flag afterwards.
dk::Image* FullScreenBlocker(Screen&, dk::GameObject* parent) {
    dk::Image* blocker = dk::CreateImage(parent, "dim", "", {});
    // Without stretching, the blocker would keep the default placement, and the tested point might
    // lie beside it.
    blocker->rectTransform()->StretchToParent();
    blocker->color = {0, 0, 0, 0}; // invisible, still blocking
    return blocker;
}

// The points are picked by region: x 150 lies on "left" only, x 250 on both buttons, and (400,
// 680) is exactly the upper right corner of "right", so edges count as inside.
const HitCase kHitCases[] = {
    {"OnlyLeftUnderThePoint", [](Screen&) {}, {150, 640}, "left"},
    {"OverlapGoesToTheLaterSibling", [](Screen&) {}, {250, 640}, "right"},
    {"EdgeCounts", [](Screen&) {}, {400, 680}, "right"},
    {"OutsideEveryButton", [](Screen&) {}, {500, 640}, "none"},
    {"InactiveTopButtonLetsTheOneBelowTakeIt",
     [](Screen& s) { s.right->gameObject().SetActive(false); },
     {250, 640},
     "left"},
    {"NonInteractableTopButtonSwallowsTheClick",
     [](Screen& s) { s.right->SetInteractable(false); },
     {250, 640},
     "none"},
    {"DisabledButtonComponentIsNotHitButItsImageStillBlocks",
     [](Screen& s) { s.right->SetEnabled(false); },
     {250, 640},
     "none"},
    {"ChildImageOfAButtonClicksTheButton",
     [](Screen& s) {
         // The icon's centre is 50 units left of the button's, at x 150, so it covers 130..170 and
         // lies over the tested point. An image inside a button must pass the hit to that button
         // instead of blocking it.
         dk::CreateImage(&s.left->gameObject(), "icon", "", {{-50, 0}, {40, 40}});
     },
     {150, 640},
     "left"},
    {"ChildButtonWinsOverItsParent",
     [](Screen& s) {
         // The inner button covers x 280..320 in the middle of "right". The point (300, 640)
         // therefore lies on the child and its parent, and also on the very edge of "left".
         dk::CreateButton(&s.right->gameObject(), "inner", "", {{0, 0}, {40, 40}});
     },
     {300, 640},
     "inner"},
    {"FullScreenBlockerAboveStopsClicks",
     [](Screen& s) { FullScreenBlocker(s, &s.root); },
     {150, 640},
     "none"},
    {"BlockerOnALowerCanvasDoesNot",
     [](Screen& s) { FullScreenBlocker(s, &dk::CreateCanvas(s.engine, "Below", -1)->gameObject()); },
     {150, 640},
     "left"},
    {"InactiveBlockerDoesNotBlock",
     [](Screen& s) { FullScreenBlocker(s, &s.root)->gameObject().SetActive(false); },
     {150, 640},
     "left"},
    {"BlockerWithoutRaycastTargetDoesNotBlock",
     [](Screen& s) { FullScreenBlocker(s, &s.root)->raycastTarget = false; },
     {150, 640},
     "left"},
    {"GroupThatDoesNotBlockRaycastsLetsClicksThrough",
     [](Screen& s) {
         // The blocker goes inside a group layer and keeps its own raycast flag, so only the
         // group's `blocksRaycasts` can be what lets the click through.
         dk::RectTransform* layer = dk::CreateRect(&s.root, "layer");
         layer->StretchToParent();
         layer->gameObject().AddComponent<dk::CanvasGroup>()->blocksRaycasts = false;
         FullScreenBlocker(s, &layer->gameObject());
     },
     {150, 640},
     "left"},
    {"TextLabelOverAButtonDoesNotBlock",
     [](Screen& s) {
         // The label has the same placement as "left" and is a later sibling, so it covers the
         // whole button when the point is tested.
         dk::CreateText(&s.root, "label", "Play", 30, {{-160, 0}, {200, 80}});
     },
     {150, 640},
     "left"},
    {"HigherSortOrderCanvasIsOnTop",
     [](Screen& s) {
         // This button covers x 80..120, and x 100 is also the left edge of "left". Both could
         // take the point, so the canvas order alone decides.
         dk::CreateButton(&dk::CreateCanvas(s.engine, "Popup", 10)->gameObject(), "popupOk", "",
                          {{-260, 0}, {40, 40}});
     },
     {100, 640},
     "popupOk"},
    {"RaisedCanvasComesBackOnTop",
     [](Screen& s) {
         dk::CreateButton(&dk::CreateCanvas(s.engine, "Popup", 10)->gameObject(), "popupOk", "",
                          {{-260, 0}, {40, 40}});
         // Set after both canvases exist: a hit test must go by the present sort order, 20 over
         // 10, and not by the order the canvases had when they were created.
         s.canvas->sortOrder = 20;
     },
     {100, 640},
     "left"},
    {"NonInteractableGroupSwallowsItsButtons",
     [](Screen& s) { s.right->gameObject().AddComponent<dk::CanvasGroup>()->SetInteractable(false); },
     {250, 640},
     "none"},
};

class UiHitTestCases : public ::testing::TestWithParam<HitCase> {};

TEST_P(UiHitTestCases, ButtonThatTheClickReaches) {
    // Every case builds its own screen, so what one row deactivates or adds cannot reach the next.
    Screen s;
    GetParam().arrange(s);
    EXPECT_EQ(s.HitName(GetParam().pixel), GetParam().expected);
}

// GoogleTest builds the test's name from this string, so row names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(UiHitTest, UiHitTestCases, ::testing::ValuesIn(kHitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UiHitTest, HitTestUsesScreenPixelsThroughTheScaler) {
    dk::EngineConfig config;
    config.screenWidth = 1080;
    config.screenHeight = 1920;
    dk::Engine engine(config);
    dk::Canvas* canvas = dk::CreateCanvas(engine, "Canvas");
    // Canvas units (100..300, 600..680) are pixels (150..450, 900..1020) at 1.5 pixels per unit.
    dk::CreateButton(&canvas->gameObject(), "b", "", {{-160, 0}, {200, 80}});
    // 440 / 1.5 = 293.3 and 1010 / 1.5 = 673.3, just inside the button. Taken as canvas units
    // without the scaler, the same point would miss it.
    EXPECT_NE(dk::UiHitTest(engine, {440, 1010}), nullptr);
    // 140 / 1.5 = 93.3, left of the button's edge at 100.
    EXPECT_EQ(dk::UiHitTest(engine, {140, 1010}), nullptr);
}

// --- clicking rules ---------------------------------------------------------------------------

struct ClickCase {
    const char* name;
    std::function<void(dk::Button&)> arrange;
    // Serves as the expected return value of Click() and also tells whether the listeners must
    // have run.
    bool clicks;
};

// The refusing rows each break one condition for a click and leave the others met, so a failure
// points at the rule that was lost.
const ClickCase kClickCases[] = {
    {"ActiveAndInteractable", [](dk::Button&) {}, true},
    {"NotInteractable", [](dk::Button& b) { b.SetInteractable(false); }, false},
    {"ComponentDisabled", [](dk::Button& b) { b.SetEnabled(false); }, false},
    {"ObjectInactive", [](dk::Button& b) { b.gameObject().SetActive(false); }, false},
    {"ParentInactive", [](dk::Button& b) { b.gameObject().Parent()->SetActive(false); }, false},
    {"UnderANonInteractableGroup",
     [](dk::Button& b) { b.gameObject().Parent()->AddComponent<dk::CanvasGroup>()->SetInteractable(false); },
     false},
    {"InteractableAgain",
     [](dk::Button& b) {
         // Off and on again with no frame between: the refusal must not outlast the flag.
         b.SetInteractable(false);
         b.SetInteractable(true);
     },
     true},
};

class UiButtonClick : public ::testing::TestWithParam<ClickCase> {};

TEST_P(UiButtonClick, HandlersRunOnlyWhenActiveAndInteractable) {
    dk::Engine engine;
    dk::Canvas* canvas = dk::CreateCanvas(engine, "Canvas");
    // The panel stands between canvas and button so that the rows which reach for the button's
    // parent change this object and not the canvas.
    dk::RectTransform* panel = dk::CreateRect(&canvas->gameObject(), "panel");
    dk::Button* button = dk::CreateButton(&panel->gameObject(), "ok", "");
    // Records the order of the calls as well as their number: both listeners must run once, in the
    // order they were added.
    std::vector<int> calls;
    button->AddListener([&calls] { calls.push_back(1); });
    button->AddListener([&calls] { calls.push_back(2); });
    // The listeners are added before the row's change, so an empty list afterwards means that the
    // click was refused, not that nobody listened.
    GetParam().arrange(*button);
    EXPECT_EQ(button->Click(), GetParam().clicks);
    EXPECT_EQ(calls, (GetParam().clicks ? std::vector<int>{1, 2} : std::vector<int>{}));
}

INSTANTIATE_TEST_SUITE_P(UiButton, UiButtonClick, ::testing::ValuesIn(kClickCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UiButton, DisabledLookOnlyWhenNotInteractable) {
    dk::Engine engine;
    dk::Canvas* canvas = dk::CreateCanvas(engine, "Canvas");
    dk::Button* button = dk::CreateButton(&canvas->gameObject(), "ok", "");
    // The button's look is read from the image on its own object: Tint() changes there.
    auto* image = button->gameObject().GetComponent<dk::Image>();
    // No frame runs between the change and the check: the button's own flag shows in the tint at
    // once, while a change of a group above has until the next frame.
    button->SetInteractable(false);
    EXPECT_EQ(image->Tint(), button->disabledColor);
    button->SetInteractable(true);
    EXPECT_EQ(image->Tint(), button->normalColor);
    // A disabled component keeps its look.
    button->SetEnabled(false);
    EXPECT_EQ(image->Tint(), button->normalColor);
}

// The look follows every change of the canvas groups above by the next frame, without walking them
// each frame: a group set, disabled or added, the button moved under one, a group changed while the
// button was inactive.
struct GroupLookCase {
    const char* name;
    // The engine is passed in so that a row can run a frame between two steps and let the first
    // one take effect on the look.
    std::function<void(dk::Engine&, dk::Button&, dk::CanvasGroup&)> change;
    bool lookDisabled; // the group starts interactable on the button's parent
};

const GroupLookCase kGroupLookCases[] = {
    {"GroupSetNonInteractable",
     [](dk::Engine&, dk::Button&, dk::CanvasGroup& g) { g.SetInteractable(false); }, true},
    {"GroupSetBack",
     [](dk::Engine& e, dk::Button&, dk::CanvasGroup& g) {
         g.SetInteractable(false);
         // The frame lets the locked look be applied first. Without it both changes would fall
         // before one update, and a look that never comes back would go unnoticed.
         e.Frame(1.0f / 60.0f);
         g.SetInteractable(true);
     },
     false},
    {"LockingGroupDisabled",
     [](dk::Engine& e, dk::Button&, dk::CanvasGroup& g) {
         g.SetInteractable(false);
         e.Frame(1.0f / 60.0f);
         // The group still says non-interactable here; disabling the component must take it out of
         // the reckoning altogether.
         g.SetEnabled(false);
     },
     false},
    {"LockingGroupAddedAbove",
     [](dk::Engine&, dk::Button& b, dk::CanvasGroup&) {
         // The button's parent is the panel and the panel's parent is the canvas, so the new group
         // sits above one that still allows clicks. One locking group anywhere above is enough.
         b.gameObject().Parent()->Parent()->AddComponent<dk::CanvasGroup>()->SetInteractable(false);
     },
     true},
    {"ButtonMovedUnderALockingGroup",
     [](dk::Engine& e, dk::Button& b, dk::CanvasGroup& g) {
         dk::GameObject* other = e.CreateObject("locked", g.gameObject().Parent());
         other->AddComponent<dk::CanvasGroup>()->SetInteractable(false);
         // The frame separates the making of the locking group from the move, so that the change
         // of parent alone has to bring the new look.
         e.Frame(1.0f / 60.0f);
         b.gameObject().SetParent(other);
     },
     true},
    {"GroupChangedWhileTheButtonWasInactive",
     [](dk::Engine& e, dk::Button& b, dk::CanvasGroup& g) {
         // The group changes while the button is inactive, and the button is active again before
         // the next frame. It has to catch up with a change that it may not have followed at the
         // time.
         b.gameObject().SetActive(false);
         e.Frame(1.0f / 60.0f);
         g.SetInteractable(false);
         b.gameObject().SetActive(true);
     },
     true},
};

class UiButtonGroupLook : public ::testing::TestWithParam<GroupLookCase> {};

TEST_P(UiButtonGroupLook, FollowsTheGroupsByTheNextFrame) {
    dk::Engine engine;
    dk::Canvas* canvas = dk::CreateCanvas(engine, "Canvas");
    dk::GameObject* panel = engine.CreateObject("panel", &canvas->gameObject());
    auto* group = panel->AddComponent<dk::CanvasGroup>();
    dk::Button* button = dk::CreateButton(panel, "ok", "");
    auto* image = button->gameObject().GetComponent<dk::Image>();
    engine.Frame(1.0f / 60.0f);
    // Asserted, not just expected: if the look did not start as normal, the comparison after the
    // change would prove nothing.
    ASSERT_EQ(image->Tint(), button->normalColor);
    GetParam().change(engine, *button, *group);
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(image->Tint(), GetParam().lookDisabled ? button->disabledColor : button->normalColor);
    // No row touches the button's own flag, so IsInteractable() must take the groups above into
    // account.
    EXPECT_EQ(button->IsInteractable(), !GetParam().lookDisabled) << "the look matches the clicking rule";
}

INSTANTIATE_TEST_SUITE_P(UiButton, UiButtonGroupLook, ::testing::ValuesIn(kGroupLookCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A behaviour type with registered operations, as game behaviours have.
class Counter : public dk::Behaviour {
public:
    int total = 0;
    std::string lastName;
    void Add(int amount) { total += amount; }
    void Reset() { total = 0; }
    void Name(const std::string& name) { lastName = name; }
};

TEST(UiButton, OperationBoundHandlersCallThroughTheRegistry) {
    dk::Engine engine;
    // The registry pairs a type name and an operation name with a member function. The buttons
    // below give only the target, the operation's name and its argument as text.
    engine.operations().Add<Counter>("Counter", "Add", &Counter::Add);
    engine.operations().Add<Counter>("Counter", "Reset", &Counter::Reset);
    engine.operations().Add<Counter>("Counter", "Name", &Counter::Name);
    Counter* counter = engine.CreateObject("manager")->AddComponent<Counter>();
    dk::Canvas* canvas = dk::CreateCanvas(engine, "Canvas");
    dk::Button* button = dk::CreateButton(&canvas->gameObject(), "buy", "");
    // The text is turned into the parameter's type at the call: "5" becomes the int 5, while Name
    // receives its string as it is.
    button->AddOperation(counter, "Add", "5");
    button->AddOperation(counter, "Name", "shop");
    button->AddOperation(counter, "Add", "five"); // does not fit an int: logged, skipped
    button->AddOperation(counter, "Missing");     // no such operation: logged, skipped

    // Click() tells that the click was accepted, not that each handler succeeded: two of the four
    // fail here. The last one still gets its log line, so a failed handler does not stop those
    // after it.
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(counter->total, 5);
    EXPECT_EQ(counter->lastName, "shop");
    // The log shows the argument as it was written and the name of the target's object, "manager",
    // not its type.
    EXPECT_TRUE(engine.log().Contains("no operation Add(five) on manager"));
    EXPECT_TRUE(engine.log().Contains("no operation Missing() on manager"));

    // Once the target is destroyed the handler logs and does nothing.
    engine.Destroy(&counter->gameObject());
    // A frame runs so that the object is gone before the button is clicked again. `counter` must
    // not be used from here on.
    engine.Frame(uitest::kFrame);
    EXPECT_TRUE(button->Click());
    EXPECT_TRUE(engine.log().Contains("button buy: target of Add is gone"));
}

TEST(UiButton, HandlerThatDeactivatesItsButtonFinishesTheClick) {
    dk::Engine engine;
    dk::Canvas* canvas = dk::CreateCanvas(engine, "Canvas");
    dk::Button* close = dk::CreateButton(&canvas->gameObject(), "close", "");
    int later = 0;
    // Whether the button may be clicked is settled before the handlers run: the first one hides
    // the button, the second still runs, and only the next Click() is refused.
    close->AddListener([close] { close->gameObject().SetActive(false); });
    close->AddListener([&later] { ++later; });
    EXPECT_TRUE(close->Click());
    EXPECT_EQ(later, 1);
    EXPECT_FALSE(close->Click());
}

// --- touches to clicks ------------------------------------------------------------------------

struct RouterScreen : Screen {
    int leftClicks = 0;
    int rightClicks = 0;
    RouterScreen() {
        dk::UiEventSystem::Install(engine);
        // The listeners capture `this`, so a RouterScreen must stay where it was built; a copy's
        // buttons would count into the original.
        left->AddListener([this] { ++leftClicks; });
        right->AddListener([this] { ++rightClicks; });
    }
    // Gives each touch phase a frame of its own, because the router acts while the engine runs a
    // frame. Setting the touch alone would click nothing.
    void Touch(dk::TouchPhase phase, vec2 at) {
        engine.input().SetTouch(phase, at);
        engine.Frame(uitest::kFrame);
    }
};

TEST(UiInputRouter, PressAndReleaseOverTheSameButtonClicksOnce) {
    RouterScreen s;
    s.Touch(dk::TouchPhase::Began, {150, 640});
    EXPECT_TRUE(s.left->IsPressed());
    EXPECT_EQ(s.left->gameObject().GetComponent<dk::Image>()->Tint(), s.left->pressedColor);
    // The finger drifts by 10 pixels but stays on the button, which keeps the press; the click
    // comes with the release.
    s.Touch(dk::TouchPhase::Moved, {160, 650});
    EXPECT_EQ(s.leftClicks, 0);
    s.Touch(dk::TouchPhase::Ended, {160, 650});
    EXPECT_EQ(s.leftClicks, 1);
    EXPECT_FALSE(s.left->IsPressed());
    s.engine.input().ClearTouch();
    // Further frames without a touch show that one release counts once and that the pressed look
    // does not stay.
    uitest::RunFrames(s.engine, 3);
    EXPECT_EQ(s.leftClicks, 1);
    EXPECT_EQ(s.left->gameObject().GetComponent<dk::Image>()->Tint(), s.left->normalColor);
}

TEST(UiInputRouter, NoClickWhenReleasedElsewhereOrCancelled) {
    // All four gestures share one screen, so a press left over from one of them would show up as a
    // click in a later one.
    RouterScreen s;
    s.Touch(dk::TouchPhase::Began, {150, 640});
    // x 350 lies on "right" only. Neither the button pressed nor the one under the release may
    // click.
    s.Touch(dk::TouchPhase::Ended, {350, 640}); // over the other button
    s.Touch(dk::TouchPhase::Began, {150, 640});
    s.Touch(dk::TouchPhase::Ended, {150, 900}); // over nothing
    s.Touch(dk::TouchPhase::Began, {150, 640});
    s.Touch(dk::TouchPhase::Canceled, {150, 640});
    s.Touch(dk::TouchPhase::Began, {600, 640}); // pressed on nothing, released on a button
    s.Touch(dk::TouchPhase::Ended, {150, 640});
    EXPECT_EQ(s.leftClicks, 0);
    EXPECT_EQ(s.rightClicks, 0);
}

TEST(UiInputRouter, ButtonDestroyedWhileHeldIsForgotten) {
    RouterScreen s;
    s.Touch(dk::TouchPhase::Began, {150, 640});
    // Destroyed between two frames of a held touch. `s.left` must not be used after this; the
    // counter belongs to the screen and can still be read.
    s.engine.Destroy(&s.left->gameObject());
    s.Touch(dk::TouchPhase::Moved, {160, 640});
    s.Touch(dk::TouchPhase::Ended, {160, 640});
    EXPECT_EQ(s.leftClicks, 0);
}

} // namespace
