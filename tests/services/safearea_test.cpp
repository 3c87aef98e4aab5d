// Screen scaling: the design resolution of the first canvas adapted to the screen's aspect, the log
// line, a scene without a canvas scaler, a resize, later scenes, the screen scale text and the margin.

#include "app/core/GameSetup.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "services/SCENENUM.h"
#include "services/UISafearea.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::unique_ptr<dk::Engine> EngineWithScreen(int width, int height) {
    dk::EngineConfig config;
    config.screenWidth = width;
    config.screenHeight = height;
    auto engine = std::make_unique<dk::Engine>(config);
    engine->screen().width = width;
    engine->screen().height = height;
    engine->MakeCurrent();
    return engine;
}

// A scene with one canvas of the given design resolution carrying a UISafearea.
dk::CanvasScaler* AddSafeCanvas(dk::Engine& engine, const glm::vec2& design = {720.0f, 1280.0f}) {
    dk::Canvas* canvas = dk::CreateCanvas(engine, "Canvas", 0, design);
    canvas->gameObject().AddComponent<UISafearea>();
    return canvas->gameObject().GetComponent<dk::CanvasScaler>();
}

int ScaledLogLines(dk::Engine& engine) {
    int count = 0;
    for (const std::string& line : engine.log().Lines())
        count += line.rfind("scaled resolution : ", 0) == 0 ? 1 : 0;
    return count;
}

TEST(SafeArea, TheDesignStretchesAlongTheAxisWhereTheScreenIsRelativelyLonger) {
    const struct {
        int width, height;
        glm::vec2 expected;
        const char* logged; // "" when the reference resolution stays the design's
    } cases[] = {
        {1080, 2340, {720.0f, 1560.0f}, "scaled resolution : (720.0, 1560.0)"},
        {1080, 1920, {720.0f, 1280.0f}, ""},
        {720, 1280, {720.0f, 1280.0f}, ""},
        {1440, 2960, {720.0f, 1480.0f}, "scaled resolution : (720.0, 1480.0)"},
        // Wider screens show the design in a portrait frame, so it keeps its size.
        {1536, 2048, {720.0f, 1280.0f}, ""},
        {1920, 1080, {720.0f, 1280.0f}, ""},
        {1080, 1080, {720.0f, 1280.0f}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        auto engine = EngineWithScreen(c.width, c.height);
        dk::CanvasScaler* scaler = AddSafeCanvas(*engine);
        engine->Frame(kFrame);
        EXPECT_FLOAT_EQ(scaler->referenceResolution.x, c.expected.x);
        EXPECT_FLOAT_EQ(scaler->referenceResolution.y, c.expected.y);
        EXPECT_EQ(UISafearea::defaultReferenceResolution(), glm::vec2(720.0f, 1280.0f));
        EXPECT_EQ(ScaledLogLines(*engine), *c.logged ? 1 : 0);
        if (*c.logged)
            EXPECT_TRUE(engine->log().Contains(c.logged));
        EXPECT_EQ(UISafearea::shiftValue(), glm::vec2(0.0f, 0.0f)); // the fixed scale leaves no margin
        // The canvas now fills the screen's frame exactly at the design's scale.
        const dk::PixelRect frame = engine->screen().Frame();
        const glm::vec2 size = scaler->gameObject().GetComponent<dk::Canvas>()->Size();
        EXPECT_NEAR(size.x / size.y, static_cast<float>(frame.width) / frame.height, 1e-3f);
        EXPECT_NEAR(size.x / size.y, std::min(static_cast<float>(c.width) / c.height, 9.0f / 16.0f), 1e-3f);
    }
}

TEST(SafeArea, ASceneWithoutACanvasScalerChangesNothing) {
    auto engine = EngineWithScreen(1080, 2340);
    engine->CreateObject("Safe")->AddComponent<UISafearea>();
    engine->Frame(kFrame);
    engine->Frame(kFrame);
    EXPECT_EQ(UISafearea::scaledResolution(), glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(UISafearea::defaultReferenceResolution(), glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(ScaledLogLines(*engine), 0);
}

TEST(SafeArea, AResizeRecomputesOnTheNextFrame) {
    auto engine = EngineWithScreen(1080, 1920);
    dk::CanvasScaler* scaler = AddSafeCanvas(*engine);
    engine->Frame(kFrame);
    EXPECT_EQ(scaler->referenceResolution, glm::vec2(720.0f, 1280.0f));

    engine->screen().width = 1080;
    engine->screen().height = 2340;
    EXPECT_EQ(scaler->referenceResolution, glm::vec2(720.0f, 1280.0f)); // not before the frame
    engine->Frame(kFrame);
    EXPECT_FLOAT_EQ(scaler->referenceResolution.y, 1560.0f);

    engine->screen().width = 2340; // turned to landscape: the design in its portrait frame
    engine->screen().height = 1080;
    engine->Frame(kFrame);
    EXPECT_EQ(scaler->referenceResolution, glm::vec2(720.0f, 1280.0f));

    engine->screen().width = 0; // a minimised window: nothing to adapt to, the canvas keeps its size
    engine->screen().height = 0;
    const glm::vec2 before = scaler->referenceResolution;
    engine->Frame(kFrame);
    EXPECT_EQ(scaler->referenceResolution, before);

    engine->screen().width = 1440;
    engine->screen().height = 2960;
    engine->Frame(kFrame);
    EXPECT_EQ(scaler->referenceResolution, glm::vec2(720.0f, 1480.0f)); // from the design, not the last value
    engine->Frame(kFrame);
    EXPECT_EQ(ScaledLogLines(*engine), 4);
}

TEST(SafeArea, LaterScenesGetTheFirstCanvassDesignAdapted) {
    auto engine = EngineWithScreen(1080, 2340);
    engine->RegisterScene(1, [](dk::Engine& e) { AddSafeCanvas(e); });
    engine->RegisterScene(2, [](dk::Engine& e) { AddSafeCanvas(e, {1080.0f, 1920.0f}); });
    engine->LoadScene(1);
    engine->Frame(kFrame);
    engine->LoadScene(2);
    engine->Frame(kFrame);
    const dk::CanvasScaler* second = engine->FindObjectOfType<dk::CanvasScaler>();
    ASSERT_NE(second, nullptr);
    EXPECT_FLOAT_EQ(second->referenceResolution.x, 720.0f);
    EXPECT_FLOAT_EQ(second->referenceResolution.y, 1560.0f);
}

TEST(SafeArea, TheScreenScaleText) {
    const struct {
        const char* text;
        glm::vec2 scale;
    } cases[] = {
        {"1.0|1.0", {1.0f, 1.0f}}, {"0.5|0.8", {0.5f, 0.8f}}, {"1.0", {1.0f, 1.0f}},   {"", {1.0f, 1.0f}},
        {"0|0.9", {1.0f, 0.9f}},   {"a|b", {1.0f, 1.0f}},     {"2|3|4", {2.0f, 3.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(UISafearea::ParseScreenScale(c.text), c.scale);
    }
    auto engine = EngineWithScreen(720, 1280);
    EXPECT_EQ(UISafearea::getScreenScale(), "1.0|1.0");
    EXPECT_EQ(UISafearea::screenScale(), glm::vec2(1.0f, 1.0f));
}

TEST(SafeArea, AScreenScaleBelowOneGivesAMarginThatPullsThePanelInAndPushesBackgroundsOut) {
    auto engine = EngineWithScreen(1080, 2340);
    UISafearea::setScreenScale({0.9f, 0.8f});
    dk::Canvas* canvas = dk::CreateCanvas(*engine, "Canvas");
    dk::RectTransform* panel = dk::CreateRect(&canvas->gameObject(), "Panel");
    panel->StretchToParent();
    dk::RectTransform* bg = dk::CreateRect(&canvas->gameObject(), "Background");
    bg->StretchToParent();
    // As scene data does it: the fields are wired before the behaviour's creation runs.
    {
        dk::Engine::BuildScope scope(*engine);
        auto* area = canvas->gameObject().AddComponent<UISafearea>();
        area->_panel = panel;
        area->_bg = {bg, nullptr};
    }
    const glm::vec2 scaled = UISafearea::scaledResolution();
    const float s = 1.0f / 0.8f; // the larger of 1/sx and 1/sy
    EXPECT_FLOAT_EQ(scaled.y, s * 1560.0f);
    const glm::vec2 shift = UISafearea::shiftValue();
    EXPECT_FLOAT_EQ(shift.x, (1.0f - 0.9f) * scaled.x * 0.5f);
    EXPECT_FLOAT_EQ(shift.y, (1.0f - 0.8f) * scaled.y * 0.5f);
    EXPECT_EQ(panel->OffsetMin(), shift);
    EXPECT_EQ(panel->OffsetMax(), -shift);
    EXPECT_EQ(bg->OffsetMin(), -shift);
    EXPECT_EQ(bg->OffsetMax(), shift);
}

TEST(SafeArea, TheGamesIntroCanvasIsAdaptedOnATallPhone) {
    app::GameOptions options;
    options.screenWidth = 1080;
    options.screenHeight = 2340;
    auto engine = app::CreateGameEngine(options);
    engine->screen().width = 1080;
    engine->screen().height = 2340;
    engine->LoadScene(Scene_Intro);
    engine->Frame(kFrame);
    engine->Frame(kFrame);
    const dk::CanvasScaler* scaler = engine->FindObjectOfType<dk::CanvasScaler>();
    ASSERT_NE(scaler, nullptr);
    EXPECT_FLOAT_EQ(scaler->referenceResolution.x, 720.0f);
    EXPECT_FLOAT_EQ(scaler->referenceResolution.y, 1560.0f);
}

} // namespace

// A canvas that survives scene loads (the house ads') comes before the scene's own: each safe area
// adapts the canvas it sits on, so a later scene is not left at the design size on a tall screen.
TEST(SafeArea, EachCanvasIsAdaptedByItsOwnSafeAreaNotTheFirstScalerOfTheScene) {
    for (const auto& [width, height] : {std::pair{1080, 2340}, std::pair{480, 1040}}) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        auto engine = EngineWithScreen(width, height);
        dk::Canvas* surviving = dk::CreateCanvas(*engine, "HouseAds", 1000);
        engine->DontDestroyOnLoad(&surviving->gameObject());
        engine->RegisterScene(6, [](dk::Engine& e) { AddSafeCanvas(e); });
        engine->LoadScene(6);
        engine->Frame(kFrame);
        engine->Frame(kFrame);
        const dk::GameObject* sceneCanvas = engine->Find("Canvas");
        ASSERT_NE(sceneCanvas, nullptr);
        const glm::vec2 reference = sceneCanvas->GetComponent<dk::CanvasScaler>()->referenceResolution;
        EXPECT_FLOAT_EQ(reference.x, 720.0f);
        EXPECT_NEAR(reference.y / reference.x, static_cast<float>(height) / width, 1e-3f);
        EXPECT_EQ(surviving->gameObject().GetComponent<dk::CanvasScaler>()->referenceResolution,
                  glm::vec2(720.0f, 1280.0f));
    }
}
