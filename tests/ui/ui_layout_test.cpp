// Rectangles through nested anchors, pivots, local scales and the canvas scaler; images' fill and
// native size; the drawing walk.

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiTree.h"
#include "tests/ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace {

using dk::Rect;
using glm::vec2;

// Compares the edges one by one so that a failure names the edge that is off. The tolerance takes
// up the float rounding of scales and anchors; `what` tells apart several checks in one test.
void ExpectRect(const Rect& actual, const Rect& expected, const char* what) {
    EXPECT_NEAR(actual.min.x, expected.min.x, 1e-3f) << what;
    EXPECT_NEAR(actual.min.y, expected.min.y, 1e-3f) << what;
    EXPECT_NEAR(actual.max.x, expected.max.x, 1e-3f) << what;
    EXPECT_NEAR(actual.max.y, expected.max.y, 1e-3f) << what;
}

struct LayoutCase {
    const char* name;
    // Screen size in whole pixels; the test casts it to int for the engine's configuration.
    vec2 screen;
    // Builds the elements under the canvas and returns the one to measure.
    std::function<dk::RectTransform*(dk::GameObject& canvas)> build;
    // In canvas units from the canvas's lower left corner, with y upwards. `screenRect` is the
    // same rectangle in pixels.
    Rect canvasRect;
    Rect screenRect;
};

const LayoutCase kLayoutCases[] = {
    {"PointAnchoredAtCentre",
     {720, 1280},
     [](dk::GameObject& canvas) {
         // The canvas centre (360, 640) plus (10, 20) is (370, 660); half the size, 100 and 50, on
         // each side gives 270..470 and 610..710.
         return dk::CreateRect(&canvas, "e", {{10, 20}, {200, 100}});
     },
     {{270, 610}, {470, 710}},
     {{270, 610}, {470, 710}}},
    {"SameRectOnALargerScreenOfTheSameShape",
     {1080, 1920},
     [](dk::GameObject& canvas) {
         // The canvas keeps its 720 x 1280 units, so the canvas rectangle does not change; each
         // pixel value is 1.5 times as large, such as 270 * 1.5 = 405.
         return dk::CreateRect(&canvas, "e", {{10, 20}, {200, 100}});
     },
     {{270, 610}, {470, 710}},
     {{405, 915}, {705, 1065}}},
    {"StretchedWithOffsets",
     {720, 1280},
     [](dk::GameObject& canvas) {
         dk::RectTransform* rt = dk::CreateRect(&canvas, "e");
         // Stretching comes first because the offsets are measured from the anchors. With these at
         // the canvas corners, the upper right becomes (720 - 30, 1280 - 40).
         rt->StretchToParent();
         rt->SetOffsetMin({10, 20});
         rt->SetOffsetMax({-30, -40});
         return rt;
     },
     {{10, 20}, {690, 1240}},
     {{10, 20}, {690, 1240}}},
    {"ChildPinnedToTheCornerOfATopRightParent",
     {720, 1280},
     [](dk::GameObject& canvas) {
         // Anchors and pivot at the top right put the parent's upper right corner at (700, 1260),
         // so it covers 400..700 by 1060..1260. The child starts 5 units in from the parent's
         // lower left corner.
         dk::RectTransform* parent =
             dk::CreateRect(&canvas, "p", {{-20, -20}, {300, 200}, {1, 1}, {1, 1}, {1, 1}});
         return dk::CreateRect(&parent->gameObject(), "c", {{5, 5}, {50, 50}, {0, 0}, {0, 0}, {0, 0}});
     },
     {{405, 1065}, {455, 1115}},
     {{405, 1065}, {455, 1115}}},
    {"ChildStretchedInsideAHalfWidthParent",
     {720, 1280},
     [](dk::GameObject& canvas) {
         // The anchors span the left half of the canvas, so a width of 0 still gives 360 units.
         // The height is not stretched: 400 around y 640 is 440..840.
         dk::RectTransform* parent =
             dk::CreateRect(&canvas, "p", {{0, 0}, {0, 400}, {0, 0.5f}, {0.5f, 0.5f}});
         // On stretched anchors the size is added to the parent's: -20 takes 10 units off each
         // side, leaving 10..350 by 450..830.
         return dk::CreateRect(&parent->gameObject(), "c", {{0, 0}, {-20, -20}, {0, 0}, {1, 1}});
     },
     {{10, 450}, {350, 830}},
     {{10, 450}, {350, 830}}},
    {"ParentScaleGrowsAroundItsPivotAndCarriesChildren",
     {720, 1280},
     [](dk::GameObject& canvas) {
         dk::RectTransform* parent = dk::CreateRect(&canvas, "p", {{0, 0}, {100, 100}});
         // The scale reaches the child's offset and its size: 10 becomes 20 and 20 becomes 40, so
         // the child is centred on x 380 and covers 360..400.
         parent->transform().localScale = {2, 2, 1};
         return dk::CreateRect(&parent->gameObject(), "c", {{10, 0}, {20, 20}});
     },
     {{360, 620}, {400, 660}},
     {{360, 620}, {400, 660}}},
    {"ObjectWithoutRectTransformStretchesOverItsParent",
     {720, 1280},
     [](dk::GameObject& canvas) {
         dk::RectTransform* parent = dk::CreateRect(&canvas, "p", {{0, 0}, {100, 60}});
         // A plain object in the chain must not break the layout: it passes on its parent's
         // rectangle, 310..410 by 610..670, which the stretched child then fills.
         dk::GameObject* plain = canvas.engine().CreateObject("plain", &parent->gameObject());
         return dk::CreateRect(plain, "c", {{0, 0}, {0, 0}, {0, 0}, {1, 1}});
     },
     {{310, 610}, {410, 670}},
     {{310, 610}, {410, 670}}},
};

class UiLayoutCases : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(UiLayoutCases, RectInCanvasUnitsAndPixels) {
    const LayoutCase& c = GetParam();
    dk::EngineConfig config;
    config.screenWidth = static_cast<int>(c.screen.x);
    config.screenHeight = static_cast<int>(c.screen.y);
    dk::Engine engine(config);
    dk::Canvas* canvas = dk::CreateCanvas(engine, "Canvas");
    // No frame is run before the measuring: the rectangles must be right as soon as the elements
    // are built.
    dk::RectTransform* rt = c.build(canvas->gameObject());
    ExpectRect(rt->CanvasRect(), c.canvasRect, "canvas");
    ExpectRect(rt->ScreenRect(), c.screenRect, "screen");
    // Holds for nested elements too: the search goes up through the parents, and through objects
    // without a RectTransform.
    EXPECT_EQ(rt->RootCanvas(), canvas);
}

INSTANTIATE_TEST_SUITE_P(UiLayout, UiLayoutCases, ::testing::ValuesIn(kLayoutCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UiLayout, ScalerFollowsReferenceResolutionAndScreenChanges) {
    dk::EngineConfig config;
    config.screenWidth = 1080;
    config.screenHeight = 2340;
    dk::Engine engine(config);
    dk::Canvas* canvas = dk::CreateCanvas(engine, "Canvas");
    // CreateCanvas puts the scaler on the canvas's own object; the test changes its fields
    // directly and expects the next read to follow.
    auto* scaler = canvas->gameObject().GetComponent<dk::CanvasScaler>();
    // Pinned to the top edge, so the canvas height shows in its position.
    dk::RectTransform* top =
        dk::CreateRect(&canvas->gameObject(), "top", {{0, -50}, {100, 100}, {0.5f, 1}, {0.5f, 1}});

    // Matching the width: 1.5 pixels per unit, the canvas is taller than the design.
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.5f);
    // 2340 pixels / 1.5 = 1560 units. The pinned element, 100 high with its top on the edge,
    // therefore covers 1460..1560.
    EXPECT_FLOAT_EQ(canvas->Size().y, 1560.0f);
    ExpectRect(top->CanvasRect(), {{310, 1460}, {410, 1560}}, "match width");

    // Matching the height instead.
    scaler->matchWidthOrHeight = 1.0f;
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2340.0f / 1280.0f);
    // The height now fixes the scale at about 1.83, so the canvas is narrower than the design's
    // 720 units: about 590.8.
    EXPECT_NEAR(canvas->Size().x, 1080.0f * 1280.0f / 2340.0f, 1e-3f);

    // The screen-scaling behaviour widens the reference resolution at run time.
    scaler->matchWidthOrHeight = 0.0f;
    // Only the reference height changes, and matching the width ignores it: 1080 / 720 is still
    // 1.5. In pixels the element's top edge is 1560 * 1.5 = 2340, the top of the screen.
    scaler->referenceResolution = {720, 1560};
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.5f);
    ExpectRect(top->ScreenRect(), {{465, 2190}, {615, 2340}}, "after reference change");

    // A rotated screen takes effect on the next read: the canvas in the centred portrait frame
    // 607.5 pixels wide, 866.25 pixels from the left edge.
    engine.screen().width = 2340;
    engine.screen().height = 1080;
    // The frame's width is 1080 * 720 / 1280 = 607.5 pixels, and the scale comes from this, not
    // from the screen's 2340.
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 607.5f / 720.0f);
    // The canvas is 1080 / 0.84375 = 1280 units high again, so the element covers 1180..1280. The
    // frame's left edge is added after scaling, and to x only.
    ExpectRect(top->ScreenRect(),
               {{866.25f + 310 * 0.84375f, 1180 * 0.84375f}, {866.25f + 410 * 0.84375f, 1080}}, "rotated");

    // Without a scaler (or with it disabled) one canvas unit is one pixel.
    scaler->SetEnabled(false);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.0f);
}

TEST(UiLayout, OffsetsMoveOneCornerAndKeepTheOther) {
    dk::Engine engine;
    dk::Canvas* canvas = dk::CreateCanvas(engine, "Canvas");
    // A pivot off the centre shows that only the named corner moves.
    dk::RectTransform* rt = dk::CreateRect(&canvas->gameObject(), "panel",
                                           {{30, -40}, {200, 100}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.2f, 0.7f}});
    // The pivot lies at (390, 600), 0.2 across and 0.7 up, so the rectangle starts as 350..550 by
    // 530..630.
    const Rect before = rt->CanvasRect();
    // Moving one corner has to change the size and the position together: the width falls to 185,
    // and the pivot shifts to x 402 so that the right edge stays at 550.
    rt->SetOffsetMin(rt->OffsetMin() + vec2(15, 5));
    ExpectRect(rt->CanvasRect(), {before.min + vec2(15, 5), before.max}, "lower-left moved in");
    rt->SetOffsetMax(rt->OffsetMax() - vec2(15, 5));
    ExpectRect(rt->CanvasRect(), {before.min + vec2(15, 5), before.max - vec2(15, 5)},
               "upper-right moved in");
    // The two moves each took 15 units off the width: 200 - 15 - 15.
    EXPECT_NEAR(rt->Size().x, 170.0f, 1e-4f);
}

TEST(UiLayout, AnchoredPositionIsTheLocalPositionSoTranslatingMovesTheRect) {
    dk::Engine engine;
    dk::Canvas* canvas = dk::CreateCanvas(engine, "Canvas");
    dk::RectTransform* rt = dk::CreateRect(&canvas->gameObject(), "coin", {{100, 200}, {40, 40}});
    // Moves the transform without going through the RectTransform. The centre goes from (460, 840)
    // to (456.5, 845.5), and the anchored position must show it, so the two cannot be separate
    // copies.
    rt->transform().Translate({-3.5f, 5.5f, 0.0f});
    EXPECT_FLOAT_EQ(rt->AnchoredPosition().x, 96.5f);
    EXPECT_FLOAT_EQ(rt->AnchoredPosition().y, 205.5f);
    ExpectRect(rt->CanvasRect(), {{436.5f, 825.5f}, {476.5f, 865.5f}}, "moved");
}

TEST(UiImage, NativeSizeAndSpritePathFromARealPicture) {
    // The folder comes before the engine, whose configuration is made from it, and so also
    // outlives it.
    uitest::AssetFolder assets;
    assets.AddPicture("UI/side_menu", 64, 32);
    dk::Engine engine(uitest::ConfigWithAssets(assets));
    dk::Canvas* canvas = dk::CreateCanvas(engine, "Canvas");
    // Starts with stretched anchors and a size of 10 x 10, so a result of 64 x 32 can only come
    // from the picture.
    dk::Image* image =
        dk::CreateImage(&canvas->gameObject(), "menu", "UI/side_menu", {{0, 0}, {10, 10}, {0, 0}, {1, 1}});
    image->SetNativeSize();
    EXPECT_EQ(image->SpritePath(), "UI/side_menu");
    EXPECT_EQ(image->sprite->width, 64);
    EXPECT_EQ(image->rectTransform()->Size(), vec2(64, 32));

    // A missing picture keeps its path, sizes nothing and is logged once.
    image->SetSprite("UI/none_such");
    // With no picture there is no size to take, so the 64 x 32 from before must stay and not fall
    // to zero.
    image->SetNativeSize();
    EXPECT_EQ(image->SpritePath(), "UI/none_such");
    EXPECT_EQ(image->rectTransform()->Size(), vec2(64, 32));
    EXPECT_TRUE(engine.log().Contains("UI/none_such"));
    image->SetSprite("");
    EXPECT_EQ(image->SpritePath(), "");
}

struct FillCase {
    const char* name;
    dk::Image::Type type;
    dk::Image::FillMethod method;
    // The side the fill starts from, read together with the method: for a horizontal fill 0 is
    // left and 1 is right; for a vertical one 1 is the top.
    int origin;
    // May lie outside 0..1; the rows with -0.002 and 1.5 show that it is held to that range, so
    // the shown part never gets a negative or too large width.
    float amount;
    Rect rect;
    Rect uv;
};

// Rectangle and picture coordinates are cut by the same share, so the picture is cropped and not
// squeezed: 0.25 from the right of 200 units leaves 150..200 and shows u 0.75..1.
const FillCase kFillCases[] = {
    {"SimpleIgnoresFill",
     dk::Image::Type::Simple,
     dk::Image::FillMethod::Horizontal,
     0,
     0.25f,
     {{0, 0}, {200, 20}},
     {{0, 0}, {1, 1}}},
    {"HorizontalFromLeft",
     dk::Image::Type::Filled,
     dk::Image::FillMethod::Horizontal,
     0,
     0.25f,
     {{0, 0}, {50, 20}},
     {{0, 0}, {0.25f, 1}}},
    {"HorizontalFromRight",
     dk::Image::Type::Filled,
     dk::Image::FillMethod::Horizontal,
     1,
     0.25f,
     {{150, 0}, {200, 20}},
     {{0.75f, 0}, {1, 1}}},
    {"VerticalFromTop",
     dk::Image::Type::Filled,
     dk::Image::FillMethod::Vertical,
     1,
     0.5f,
     {{0, 10}, {200, 20}},
     {{0, 0.5f}, {1, 1}}},
    {"BelowZeroIsEmpty",
     dk::Image::Type::Filled,
     dk::Image::FillMethod::Horizontal,
     0,
     -0.002f,
     {{0, 0}, {0, 20}},
     {{0, 0}, {0, 1}}},
    {"AboveOneIsFull",
     dk::Image::Type::Filled,
     dk::Image::FillMethod::Horizontal,
     0,
     1.5f,
     {{0, 0}, {200, 20}},
     {{0, 0}, {1, 1}}},
    {"RadialLeavesTheRectToTheRenderer",
     dk::Image::Type::Filled,
     dk::Image::FillMethod::Radial360,
     2,
     0.3f,
     {{0, 0}, {200, 20}},
     {{0, 0}, {1, 1}}},
};

class UiImageFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(UiImageFill, ShownPartAndPictureCoordinates) {
    const FillCase& c = GetParam();
    dk::Engine engine;
    // No canvas is needed: FilledQuad works on the rectangle it is given and the image's fill
    // fields.
    dk::Image* image = engine.CreateObject("bar")->AddComponent<dk::Image>();
    image->type = c.type;
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->fillAmount = c.amount;
    const dk::Image::Quad quad = image->FilledQuad({{0, 0}, {200, 20}});
    ExpectRect(quad.rect, c.rect, "rect");
    ExpectRect(quad.uv, c.uv, "uv");
}

INSTANTIATE_TEST_SUITE_P(UiImage, UiImageFill, ::testing::ValuesIn(kFillCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the drawing walk -------------------------------------------------------------------------

std::vector<std::string> DrawnNames(dk::Engine& engine) {
    // Names in the order the walk visits them, which is the drawing order: a later name is drawn
    // over an earlier one.
    std::vector<std::string> names;
    dk::VisitUi(engine,
                [&names](const dk::UiDrawItem& item) { names.push_back(item.graphic->gameObject().Name()); });
    return names;
}

TEST(UiDrawWalk, CanvasesBySortOrderThenHierarchy) {
    dk::Engine engine;
    // The popup is created first but has the higher sort order, so its place at the end of the
    // list cannot come from the order of creation.
    dk::Canvas* popup = dk::CreateCanvas(engine, "Popup", 5);
    dk::Canvas* main = dk::CreateCanvas(engine, "Main", 0);
    dk::CreateImage(&popup->gameObject(), "popupBg", "");
    dk::Image* panel = dk::CreateImage(&main->gameObject(), "panel", "");
    dk::CreateText(&panel->gameObject(), "label", "Hello", 30);
    dk::CreateImage(&main->gameObject(), "front", "");
    EXPECT_EQ(DrawnNames(engine), (std::vector<std::string>{"panel", "label", "front", "popupBg"}));

    // An inactive object hides its subtree; a disabled graphic hides only itself.
    panel->SetEnabled(false);
    // The label is a child of the disabled panel image and is still drawn, because only the
    // component is off; making the object inactive then removes the label as well.
    EXPECT_EQ(DrawnNames(engine), (std::vector<std::string>{"label", "front", "popupBg"}));
    panel->gameObject().SetActive(false);
    EXPECT_EQ(DrawnNames(engine), (std::vector<std::string>{"front", "popupBg"}));
    popup->gameObject().SetActive(false);
    EXPECT_EQ(DrawnNames(engine), (std::vector<std::string>{"front"}));
}

TEST(UiDrawWalk, CanvasesOfEqualSortOrderDrawInCreationOrder) {
    dk::Engine engine;
    // Equal orders are deliberately mixed with others, so a sort that does not keep the order of
    // equal canvases can show itself: B1, B2 and B3 must stay in this sequence.
    const std::pair<const char*, int> canvases[] = {{"B1", 2}, {"A1", 1}, {"B2", 2},
                                                    {"A2", 1}, {"C", 3},  {"B3", 2}};
    for (const auto& [name, order] : canvases)
        dk::CreateImage(&dk::CreateCanvas(engine, std::string(name) + "Canvas", order)->gameObject(), name,
                        "");
    EXPECT_EQ(DrawnNames(engine), (std::vector<std::string>{"A1", "A2", "B1", "B2", "B3", "C"}));
}

TEST(UiDrawWalk, AVisitorMayWalkTheUiAgain) {
    dk::Engine engine;
    dk::CreateImage(&dk::CreateCanvas(engine, "Back", 0)->gameObject(), "back", "");
    dk::CreateImage(&dk::CreateCanvas(engine, "Front", 1)->gameObject(), "front", "");
    std::vector<std::string> outer;
    std::vector<std::vector<std::string>> inner;
    dk::VisitUi(engine, [&](const dk::UiDrawItem& item) {
        outer.push_back(item.graphic->gameObject().Name());
        // A whole second walk runs inside the visitor of the first. Any working list that both
        // walks shared would be overwritten here, and the outer walk would lose its place.
        inner.push_back(DrawnNames(engine));
    });
    const std::vector<std::string> all{"back", "front"};
    EXPECT_EQ(outer, all) << "the outer walk goes on where it was";
    // One inner walk for each item of the outer one, both of them complete.
    EXPECT_EQ(inner, (std::vector<std::vector<std::string>>{all, all}));
}

TEST(UiDrawWalk, ColourCarriesTintAndNestedGroupAlpha) {
    dk::Engine engine;
    dk::Canvas* canvas = dk::CreateCanvas(engine, "Canvas");
    dk::RectTransform* outer = dk::CreateRect(&canvas->gameObject(), "outer");
    // Group alphas multiply down the hierarchy: 0.5 * 0.5 = 0.25 for whatever is drawn under both.
    outer->gameObject().AddComponent<dk::CanvasGroup>()->alpha = 0.5f;
    dk::RectTransform* inner = dk::CreateRect(&outer->gameObject(), "inner");
    inner->gameObject().AddComponent<dk::CanvasGroup>()->alpha = 0.5f;
    dk::Button* button = dk::CreateButton(&inner->gameObject(), "bt", "");
    auto* image = button->gameObject().GetComponent<dk::Image>();
    image->color = {0.4f, 0.4f, 0.4f, 1.0f}; // the game's own grey
    button->SetInteractable(false);

    std::vector<dk::UiDrawItem> items;
    dk::VisitUi(engine, [&items](const dk::UiDrawItem& item) { items.push_back(item); });
    // The two rects draw nothing and the button's empty label adds no item, so its image is the
    // only one. Asserted because items[0] is read next.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].image, image);
    // The drawn colour is the image's own colour times the button's tint, channel by channel; the
    // alpha takes the groups' 0.25 as well.
    EXPECT_NEAR(items[0].color.r, 0.4f * button->disabledColor.r, 1e-5f);
    EXPECT_NEAR(items[0].color.a, 0.25f * button->disabledColor.a, 1e-5f);
    EXPECT_EQ(image->color, glm::vec4(0.4f, 0.4f, 0.4f, 1.0f)); // the tint never overwrites the colour

    button->SetInteractable(true);
    // The visitor appends, so without clearing, items[0] would still be the item with the disabled
    // tint.
    items.clear();
    dk::VisitUi(engine, [&items](const dk::UiDrawItem& item) { items.push_back(item); });
    EXPECT_NEAR(items[0].color.r, 0.4f, 1e-5f);
    EXPECT_NEAR(items[0].color.a, 0.25f, 1e-5f);
}

} // namespace
