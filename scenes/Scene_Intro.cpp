/*
 * Builds the intro from two pictures on a safe-area canvas and a separate object that carries the
 * start-up behaviour and the JSON loader side by side. Registering only hands over the builder
 * function for Scene_Intro.
 */
#include "scenes/Scene_Intro.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiFactory.h"
#include "services/IntroScene.h"
#include "services/JSONLoader.h"
#include "services/SCENENUM.h"
#include "services/UISafearea.h"

namespace scenes {

void BuildSceneIntro(dk::Engine& engine) {
    dk::Canvas* canvas = dk::CreateCanvas(engine, "Canvas");
    canvas->gameObject().AddComponent<UISafearea>();
    dk::UiRectLayout full;
    // Anchors at opposite corners with zero extra size make the background exactly fill its
    // parent.
    full.anchorMin = {0.0f, 0.0f};
    full.anchorMax = {1.0f, 1.0f};
    full.size = {0.0f, 0.0f};
    dk::CreateImage(&canvas->gameObject(), "IntroBackground", "UI/intro/bg", full);
    dk::UiRectLayout logo;
    logo.anchoredPosition = {0.0f, 60.0f};
    logo.size = {460.0f, 460.0f};
    dk::CreateImage(&canvas->gameObject(), "IntroLogo", "UI/intro/logo", logo);

    dk::GameObject* intro = engine.CreateObject("IntroScene");
    intro->AddComponent<IntroScene>();
    intro->AddComponent<JSONLoader>();
}

void RegisterSceneIntro(dk::Engine& engine) {
    engine.RegisterScene(Scene_Intro, BuildSceneIntro);
}

} // namespace scenes
