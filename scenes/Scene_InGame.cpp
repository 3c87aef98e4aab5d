#include "scenes/Scene_InGame.h"

#include "play/BallsManager.h"
#include "play/InputManager.h"
#include "play/RimScript.h"
#include "play/ScoreView.h"
#include "play/StageOpening.h"
#include "play/TimeView.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "scenes/CourtBuilder.h"
#include "scenes/InGameUi.h"
#include "state/hDataManager.h"

namespace scenes {

namespace {

// The score and time texts at the top of the screen, on the scene's canvas.
void BuildHudTexts(dk::Engine& engine) {
    dk::Canvas* canvas = dk::CreateCanvas(engine, "Canvas");
    dk::UiRectLayout top;
    top.anchorMin = top.anchorMax = {0.5f, 1.0f};
    top.size = {200.0f, 90.0f};

    top.anchoredPosition = {-200.0f, -80.0f};
    dk::Text* score = dk::CreateText(&canvas->gameObject(), "ScoreText", "000", 64, top);
    score->alignment = dk::TextAnchor::MiddleCenter;
    score->gameObject().AddComponent<ScoreView>();

    top.anchoredPosition = {200.0f, -80.0f};
    dk::Text* time = dk::CreateText(&canvas->gameObject(), "TimeText", "00", 64, top);
    time->alignment = dk::TextAnchor::MiddleCenter;
    time->gameObject().AddComponent<TimeView>();
}

} // namespace

void BuildInGameCourt(dk::Engine& engine) {
    const int stageKind = hDataManager::getInstance()->iStageKind;
    // The input object and the held-ball flag come first: the balls reach them when created.
    engine.CreateObject("InputManager")->AddComponent<InputManager>();
    engine.CreateObject("BallsManager")->AddComponent<BallsManager>();

    court::BuildCamera(engine, stageKind);
    court::BuildCourt(engine, stageKind);
    const court::Hoop hoop = court::BuildHoop(engine);
    auto* mover = hoop.rim->AddComponent<RimScript>();
    mover->_rimCenter = hoop.center;
    mover->_backBoard = hoop.backBoard;
    court::BuildRack(engine);
    BuildHudTexts(engine);
}

void BuildSceneInGame(dk::Engine& engine) {
    BuildInGameCourt(engine);
    AddStageOpening(engine); // stage music and the opening pad
    BuildInGameUi(engine); // scoreboard, pause, time-out, results and the match controller
}

void RegisterSceneInGame(dk::Engine& engine) { engine.RegisterScene(kSceneInGameIndex, BuildSceneInGame); }

} // namespace scenes
