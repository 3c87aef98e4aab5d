/*
 * Builds a small 3D court with a user interface on top, wholly in code, and gives the engine the
 * function that does it. Registering ties that function to the scene's index, so it has to come
 * before the scene is loaded. The builder makes the camera, then the meshes through one helper
 * that creates, places and sizes each object, then a canvas whose object is the parent of every
 * interface element. The click counter is the one piece of state kept apart from the engine's
 * objects, and the button's listener holds it.
 */
#include "tests/desktop/sample/SampleScene.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

#include <memory>
#include <string>

namespace sample {

namespace {

// The position is local, so it counts from the parent if one is given. The renderer is returned so
// that the caller can set what only one shape needs, such as the ring's tube radius.
dk::MeshRenderer* Mesh(dk::Engine& engine, const std::string& name, dk::MeshRenderer::Shape shape,
                       const glm::vec3& position, const glm::vec3& size, const std::string& texture,
                       dk::GameObject* parent = nullptr) {
    dk::GameObject* object = engine.CreateObject(name, parent);
    object->transform().localPosition = position;
    auto* mesh = object->AddComponent<dk::MeshRenderer>();
    mesh->shape = shape;
    mesh->size = size;
    mesh->texture = texture;
    return mesh;
}

void Build(dk::Engine& engine) {
    using Shape = dk::MeshRenderer::Shape;
    // Named so that it lives until Build returns; an unnamed temporary would end on this line,
    // before the first object is created.
    dk::Engine::BuildScope scope(engine);

    dk::GameObject* cameraObject = engine.CreateObject("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->transform().localPosition = {0.0f, 1.6f, -4.2f};
    cameraObject->transform().SetLocalEulerAngles({8.0f, 0.0f, 0.0f});
    auto* camera = cameraObject->AddComponent<dk::Camera>();
    camera->clearColor = {0.35f, 0.55f, 0.85f, 1.0f};

    // The floor's top lies at height 0: centre -0.05 plus half of the 0.1 thickness. The pole's
    // centre of 1.5 is half its height of 3.0, so it stands on that level.
    Mesh(engine, "Floor", Shape::Box, {0.0f, -0.05f, 2.0f}, {8.0f, 0.1f, 12.0f}, "170923/court1");
    Mesh(engine, "Wall", Shape::Quad, {0.0f, 3.0f, 7.0f}, {14.0f, 7.0f, 1.0f}, "170923/wall1");
    Mesh(engine, "BackBoard", Shape::Box, {0.0f, 3.35f, 3.4f}, {1.8f, 1.1f, 0.06f}, "170923/backboard");
    dk::MeshRenderer* ring = Mesh(engine, "Rim", Shape::Torus, {0.0f, 3.05f, 3.05f}, {0.46f, 0.46f, 0.46f},
                                  "170923/ring0");
    ring->tubeRadius = 0.02f;
    Mesh(engine, "Net", Shape::Net, {0.0f, 3.05f, 3.05f}, {0.46f, 0.45f, 0.3f}, "170923/net");
    Mesh(engine, "Pole", Shape::Cylinder, {0.0f, 1.5f, 3.8f}, {0.14f, 3.0f, 0.14f}, "");
    Mesh(engine, "Rack", Shape::Box, {0.0f, 0.45f, -1.6f}, {1.6f, 0.12f, 0.5f}, "170923/rack");
    // The balls rest on the rack: its top is 0.45 + 0.06 = 0.51, and a ball of diameter 0.24
    // centred at 0.63 reaches down to 0.63 - 0.12 = 0.51. A change to the rack's height or the
    // ball size has to move this centre too.
    for (int i = 0; i < 3; ++i)
        Mesh(engine, "Ball_" + std::to_string(i + 1), Shape::Sphere,
             {-0.5f + 0.5f * static_cast<float>(i), 0.63f, -1.6f}, glm::vec3(0.24f), "170923/ball" + std::to_string(i + 1));
    Mesh(engine, "FlyingBall", Shape::Sphere, {0.25f, 2.4f, 1.6f}, glm::vec3(0.24f), "170923/ball4");

    dk::Canvas* canvas = dk::CreateCanvas(engine, "Canvas");
    dk::GameObject* root = &canvas->gameObject();
    dk::CreateImage(root, "Title", "UI/0_main/bg_title", {{0.0f, -140.0f}, {620.0f, 240.0f}, {0.5f, 1.0f},
                                                           {0.5f, 1.0f}});
    dk::Text* score = dk::CreateText(root, "ScoreText", "SCORE 0123", 56, {{0.0f, -300.0f}, {640.0f, 80.0f},
                                                                          {0.5f, 1.0f}, {0.5f, 1.0f}});
    score->alignment = dk::TextAnchor::MiddleCenter;
    score->fontStyle = dk::Text::FontStyle::Bold;
    const char* lines[] = {"English Русский Tiếng Việt", "한국어 日本語 中文", "ภาษาไทย हिन्दी"};
    for (int i = 0; i < 3; ++i) {
        dk::Text* t = dk::CreateText(root, "Script" + std::to_string(i), lines[i], 38,
                                     {{0.0f, 300.0f - 60.0f * static_cast<float>(i)}, {680.0f, 56.0f}});
        t->alignment = dk::TextAnchor::MiddleCenter;
        t->color = {1.0f, 1.0f, 1.0f, 1.0f};
    }
    dk::Image* bar = dk::CreateImage(root, "Bar", "UI/2_result/continue_bar_fill",
                                     {{0.0f, 120.0f}, {452.0f, 36.0f}});
    bar->type = dk::Image::Type::Filled;
    bar->fillAmount = 0.6f;
    dk::Image* radial = dk::CreateImage(root, "Radial", "UI/etc/coin", {{-260.0f, 120.0f}, {72.0f, 72.0f}});
    radial->type = dk::Image::Type::Filled;
    radial->fillMethod = dk::Image::FillMethod::Radial360;
    radial->fillOrigin = dk::Image::kRadialTop;
    // Clockface of 360 degrees times 0.7: 252 degrees are drawn, counted from the top.
    radial->fillAmount = 0.7f;

    dk::Button* button = dk::CreateButton(root, "SampleButton", "UI/0_main/bt_start",
                                          {{0.0f, 140.0f}, {300.0f, 110.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}});
    dk::Text* count = dk::CreateText(root, "ClickCount", "0", 40, {{0.0f, 260.0f}, {300.0f, 60.0f},
                                                                  {0.5f, 0.0f}, {0.5f, 0.0f}});
    count->alignment = dk::TextAnchor::MiddleCenter;
    // The count sits behind a shared pointer because a lambda that is not mutable cannot change an
    // int it captured by value, and because copies of the listener then share one count. It starts
    // at 0 to match the text's first value, and the first click shows 1. The text is captured as a
    // plain pointer, so it must live as long as the button can be clicked.
    auto clicks = std::make_shared<int>(0);
    button->AddListener([count, clicks] { count->text = std::to_string(++*clicks); });
}

} // namespace

void RegisterSampleScene(dk::Engine& engine) { engine.RegisterScene(kSampleScene, Build); }

} // namespace sample
