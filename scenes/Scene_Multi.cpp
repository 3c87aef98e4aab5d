#include "scenes/Scene_Multi.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "play/BallScript.h"
#include "play/BallsManager.h"
#include "play/GoalCheckTop.h"
#include "play/GoalInCheck.h"
#include "play/InputManager.h"
#include "play/NetTexture.h"
#include "play/ScoreBoard.h"
#include "play/ScoreView.h"
#include "play/SmallUpgradeIcon.h"
#include "play/StageOpening.h"
#include "play/StartBlockPad.h"
#include "play/TimeOutImg.h"
#include "play/TimeView.h"
#include "scenes/CourtBuilder.h"
#include "scenes/InGameUi.h"
#include "scenes/UiLayout.h"
#include "state/hDataManager.h"
#include "versus/EnemyScoreView_m.h"
#include "versus/MultiManager.h"
#include "versus/OppRimTexture.h"
#include "versus/ReTryBt_m.h"
#include "versus/ResultPanel_m.h"
#include "versus/RimMove_m.h"
#include "versus/ScoreBoard_m.h"
#include "versus/StartBlockPad_m.h"
#include "versus/StartCameraMove.h"
#include "versus/StartLeftCameraMove.h"
#include "versus/TimeOutImg_m.h"

#include <glm/glm.hpp>
#include <string>

namespace scenes {

namespace {

using glm::vec2;
using glm::vec3;
using namespace ui_layout;

// --- the court ------------------------------------------------------------------------------------
//
// A held ball sits at z = -11 here (one unit further back than in the single-player scene), so the
// hoop and the camera stand one unit further back too: the throw meets the same court as there.
constexpr float kCourtShiftZ = -1.0f;
// The opponent's court lies to the right, beyond the player's right wall; the opening looks across
// at it. It has no side walls, which would only hide it: no ball is ever thrown there.
constexpr vec3 kOppStagePosition{13.0f, 0.0f, 0.0f};

// The opening's camera rig. The camera turns 26.93 degrees to the left during the opening (the turn
// stops at 333.07 degrees), so the rig stands turned that much to the right and the camera ends up
// looking straight down the court. The rig starts up on the right, from where the camera looks across
// at the opponent's court; it swings out to the right, then back left and down behind the rack, and
// its swing ends (local z at 0) after about 1.57 s at 60 frames per second, having tilted the camera
// up by 23.7 degrees.
constexpr float kRigYaw = 360.0f - StartLeftCameraMove::kStopAngle;
constexpr vec3 kRigStart{4.80f, 8.51f, 8.84f};
constexpr float kCameraStartYaw = 359.99f; // local; lands on 333.06 after 107 frames at 60 fps
constexpr float kCameraSwingTilt = 23.66f; // degrees the swing tilts the camera up at 60 fps

// The pad stands one unit further back with the hoop, and sunk into the floor so deep that, once it
// has swung down, it lies under the floor instead of across the court.
constexpr vec3 kPadShift{0.0f, -2.2f, kCourtShiftZ};

// --- UI -----------------------------------------------------------------------------------------------

constexpr const char* kClickClip = "Audio/1";
constexpr const char* kScoreboardClip = "Audio/coin";

// --- 3D ---------------------------------------------------------------------------------------------

void ShiftZ(dk::GameObject* object, float dz) {
    object->transform().localPosition.z += dz;
}

// The camera rig of the opening: the rig swings, the camera on it tilts and turns.
void BuildCameraRig(dk::Engine& engine, int stageKind) {
    dk::GameObject* rig = engine.CreateObject("StartCameraMove");
    rig->transform().localPosition = kRigStart;
    rig->transform().SetLocalEulerAngles({0.0f, kRigYaw, 0.0f});
    rig->AddComponent<dk::AudioSource>()->loop = true;
    auto* swing = rig->AddComponent<StartCameraMove>();

    // The camera ends where the single-player camera stands, shifted back with the court.
    dk::GameObject* camera = court::BuildCamera(engine, stageKind);
    const vec3 endWorld = court::kCameraPosition + vec3(0.0f, 0.0f, kCourtShiftZ);
    const glm::quat rigTurn = dk::Transform::FromEuler({0.0f, kRigYaw, 0.0f});
    camera->SetParent(rig);
    camera->transform().localPosition = glm::inverse(rigTurn) * (endWorld - StartCameraMove::kRestPosition);
    camera->transform().SetLocalEulerAngles({court::kCameraPitch + kCameraSwingTilt, kCameraStartYaw, 0.0f});
    camera->AddComponent<StartLeftCameraMove>();
    swing->_camera = camera;
}

// The player's hoop, moved back with the court, on the versus rim mover.
void BuildPlayerHoop(dk::Engine& engine) {
    const court::Hoop hoop = court::BuildHoop(engine);
    ShiftZ(hoop.center, kCourtShiftZ);
    ShiftZ(hoop.rim, kCourtShiftZ);
    hoop.rim->AddComponent<RimMove_m>()->_rimCenter = hoop.center;
}

// The opponent's court and hoop. The hoop only shows the opponent's rim: it scores nothing (its
// goal triggers are off) and nothing moves it.
dk::GameObject* BuildOppStage(dk::Engine& engine, int stageKind) {
    dk::GameObject* stage = engine.CreateObject("OppStage");
    stage->transform().localPosition = kOppStagePosition;
    dk::GameObject* courtObject = court::BuildCourt(engine, stageKind);
    courtObject->SetName("OppCourt");
    courtObject->SetParent(stage);
    for (const char* wall : {"WallLeft", "WallRight"})
        if (dk::GameObject* side = courtObject->FindChild(wall))
            side->SetActive(false);

    const court::Hoop hoop = court::BuildHoop(engine);
    hoop.center->SetName("OppRimCenter");
    hoop.rim->SetName("OppRim");
    hoop.center->SetParent(stage);
    hoop.rim->SetParent(stage);
    ShiftZ(hoop.center, kCourtShiftZ);
    ShiftZ(hoop.rim, kCourtShiftZ);
    hoop.top->gameObject().SetActive(false);
    if (auto* net = hoop.net->GetComponent<NetTexture>())
        net->SetEnabled(false); // it would show the player's ring picture
    hoop.rim->AddComponent<OppRimTexture>()->Net = hoop.net;
    return stage;
}

// The single-player pad's body, with the versus pad's swing instead of its own.
void BuildPad(dk::Engine& engine, dk::GameObject* oppStage) {
    dk::GameObject* pad = AddStartBlockPad(engine);
    pad->transform().localPosition += kPadShift;
    if (auto* own = pad->GetComponent<StartBlockPad>())
        own->SetEnabled(false);
    pad->AddComponent<StartBlockPad_m>()->OppStage = oppStage;
}

// --- scoreboard -----------------------------------------------------------------------------------------

ScoreBoard_m* BuildScoreBoard(dk::Engine& engine, dk::GameObject* canvas) {
    dk::Image* frame = dk::CreateImage(canvas, "ScoreBoard_m", "UI/1_ingame/scoreboard_bg",
                                       At({0.0f, -230.0f}, {700.0f, 200.0f}, kTop));
    dk::GameObject* board = &frame->gameObject();
    board->AddComponent<dk::AudioSource>()->SetClip(kScoreboardClip);
    auto* scoreboard = board->AddComponent<ScoreBoard_m>();
    dk::Resources& resources = engine.resources();
    scoreboard->scoreboard_2point = resources.LoadSprite(scoreboard_pictures::k2Point);
    scoreboard->scoreboard_3point = resources.LoadSprite(scoreboard_pictures::k3Point);
    scoreboard->scoreboard_multi = resources.LoadSprite("UI/1_ingame/scoreboard_info_multi");

    // The player's score on the left, the opponent's on the right.
    dk::Text* mine = Label(board, "ScoreText", "000", 64, At({-246.0f, 15.0f}, {150.0f, 90.0f}));
    mine->gameObject().AddComponent<ScoreView>();
    dk::Text* theirs = Label(board, "EnemyScoreView_m", "000", 64, At({246.0f, 15.0f}, {150.0f, 90.0f}));
    theirs->gameObject().AddComponent<EnemyScoreView_m>();

    scoreboard->_CenterBasicImg = Picture(board, "CenterBasicImg", "UI/1_ingame/scoreboard_info_multi",
                                          At({0.0f, 2.0f}, {300.0f, 110.0f}));
    dk::Image* incoming = Picture(board, "CenterPointImg", "", At({0.0f, 2.0f}, {300.0f, 110.0f}));
    incoming->color = glm::vec4(1.0f, 1.0f, 1.0f, 0.0f);
    Hidden(&incoming->gameObject());
    scoreboard->_CenterPointImg = incoming;

    // Names in the band under the score boxes, win rates in the tabs above them; the opponent's flag
    // and upgrade levels under the board.
    scoreboard->myName =
        &Label(board, "MyName", "", 24, At({-246.0f, -68.0f}, {200.0f, 30.0f}))->gameObject();
    scoreboard->myWinRate =
        &Label(board, "MyWinRate", "0%", 20, At({-246.0f, 78.0f}, {80.0f, 24.0f}))->gameObject();
    scoreboard->oppNameText =
        &Label(board, "OppNameText", "", 24, At({246.0f, -68.0f}, {200.0f, 30.0f}))->gameObject();
    scoreboard->oppWinRate =
        &Label(board, "OppWinRate", "0%", 20, At({246.0f, 78.0f}, {80.0f, 24.0f}))->gameObject();
    scoreboard->oppNation =
        Picture(board, "OppNation", "UI/etc/middle/none", At({150.0f, -130.0f}, {60.0f, 40.0f}));
    scoreboard->oppBallUpIcon =
        Picture(board, "OppBallUpIcon", "UI/3_shop/shop_up_ball_lv0", At({210.0f, -130.0f}, {44.0f, 44.0f}));
    scoreboard->oppSizeUpIcon =
        Picture(board, "OppSizeUpIcon", "UI/3_shop/shop_up_size_lv0", At({260.0f, -130.0f}, {44.0f, 44.0f}));
    scoreboard->oppBonusUpIcon =
        Picture(board, "OppBonusUpIcon", "UI/3_shop/shop_up_coin_lv0", At({310.0f, -130.0f}, {44.0f, 44.0f}));

    dk::Text* time = Label(canvas, "TimeText", "45", 48, At({0.0f, -380.0f}, {160.0f, 70.0f}, kTop));
    time->gameObject().AddComponent<TimeView>();
    return scoreboard;
}

// --- time-out and result ---------------------------------------------------------------------------------

void BuildTimeOut(dk::GameObject* canvas, MultiManager* controller) {
    dk::Image* layer = DimLayer(canvas, "_TimeOutPanel", 0.25f);
    dk::Image* picture = Picture(&layer->gameObject(), "TimeOutImg_m", TimeOutImg::kPicture1,
                                 At({0.0f, 60.0f}, {640.0f, 260.0f}));
    picture->gameObject().AddComponent<TimeOutImg_m>();
    controller->_TimeOutPanel = Hidden(&layer->gameObject());
    controller->_TimeOutImg = &picture->gameObject();
}

// One player's column of the result: name, score, badge, win rate and the three upgrade icons.
struct ResultColumn {
    dk::GameObject* name;
    dk::GameObject* score;
    dk::Image* badge;
    dk::GameObject* winRate;
    dk::Image* ball;
    dk::Image* size;
    dk::Image* bonus;
};

ResultColumn BuildResultColumn(dk::GameObject* card, const std::string& prefix, float x) {
    ResultColumn column{};
    column.badge = Picture(card, prefix + "ScoreWin", "UI/2_result/result_multi_score",
                           At({x, 300.0f}, {200.0f, 80.0f}));
    column.score = &Label(card, prefix + "Score", "0", 80, At({x, 200.0f}, {240.0f, 100.0f}))->gameObject();
    column.name = &Label(card, prefix + "Name", "", 30, At({x, 125.0f}, {300.0f, 44.0f}))->gameObject();
    column.winRate =
        &Label(card, prefix + "WinRate", "0%", 28, At({x, 30.0f}, {200.0f, 40.0f}), kGold)->gameObject();
    column.ball = Picture(card, prefix + "BallUpIcon", "UI/3_shop/shop_up_ball_lv0",
                          At({x - 80.0f, -40.0f}, {70.0f, 70.0f}));
    column.size =
        Picture(card, prefix + "SizeUpIcon", "UI/3_shop/shop_up_size_lv0", At({x, -40.0f}, {70.0f, 70.0f}));
    column.bonus = Picture(card, prefix + "BonusUpIcon", "UI/3_shop/shop_up_coin_lv0",
                           At({x + 80.0f, -40.0f}, {70.0f, 70.0f}));
    return column;
}

dk::Button* ResultButton(dk::GameObject* parent, const std::string& name, const std::string& picture,
                         vec2 position, MultiManager* controller, const std::string& operation) {
    return Bound(parent, name, picture, At(position, {300.0f, 110.0f}), controller, operation);
}

void BuildResult(dk::GameObject* canvas, MultiManager* controller) {
    dk::GameObject* panelObject = &DimLayer(canvas, "ResultPanel_m", 0.6f)->gameObject();
    auto* panel = panelObject->AddComponent<ResultPanel_m>();
    dk::GameObject* card = &dk::CreateImage(panelObject, "ResultCard", "UI/2_result/result_multi_panel",
                                            At({0.0f, -20.0f}, {680.0f, 980.0f}))
                                ->gameObject();
    Picture(card, "ResultVs", "UI/6_multiWaiting/vs", At({0.0f, 200.0f}, {110.0f, 110.0f}));

    const ResultColumn mine = BuildResultColumn(card, "my", -165.0f);
    panel->myName = mine.name;
    panel->myScore = mine.score;
    panel->myScoreWin = mine.badge;
    panel->myWinRate = mine.winRate;
    panel->myBallUpIcon = mine.ball;
    panel->mySizeUpIcon = mine.size;
    panel->myBonusUpIcon = mine.bonus;
    // The player's own levels come from the level icons of the results.
    mine.ball->gameObject().AddComponent<smallBallUpIcon>();
    mine.size->gameObject().AddComponent<smallSizeUpIcon>();
    mine.bonus->gameObject().AddComponent<smallBonusUpIcon>();

    const ResultColumn theirs = BuildResultColumn(card, "opp", 165.0f);
    panel->oppName = theirs.name;
    panel->oppScore = theirs.score;
    panel->oppScoreWin = theirs.badge;
    panel->oppWinRate = theirs.winRate;
    panel->oppBallUpIcon = theirs.ball;
    panel->oppSizeUpIcon = theirs.size;
    panel->oppBonusUpIcon = theirs.bonus;
    panel->oppNationFlag =
        Picture(card, "oppNationFlag", "UI/etc/middle/none", At({165.0f, 78.0f}, {72.0f, 48.0f}));

    // What the player wins: the coins and the bonus.
    Picture(card, "GetCoinIcon", "UI/etc/coin", At({-150.0f, -145.0f}, {64.0f, 64.0f}));
    panel->GetCoinText =
        &Label(card, "GetCoinText", "0", 48, At({40.0f, -145.0f}, {340.0f, 70.0f}), kGold)->gameObject();
    panel->getBonusText =
        &Label(card, "getBonusText", "+0", 36, At({40.0f, -205.0f}, {340.0f, 50.0f}), kGold)->gameObject();

    // The rematch and the new-opponent button share one place; the panel shows one of them.
    dk::Button* retry = ResultButton(card, "RetryBt", "UI/2_result/bt_rematch", {-160.0f, -320.0f},
                                     controller, "ResultRetryBt");
    retry->gameObject().AddComponent<ReTryBt_m>();
    dk::Button* find =
        ResultButton(card, "FindBt", "UI/2_result/bt_find", {-160.0f, -320.0f}, controller, "ResultFindBt");
    ResultButton(card, "ResultExitBt", "UI/2_result/bt_exit", {160.0f, -320.0f}, controller, "ResultExitBt");
    panel->RetryBt = &retry->gameObject();
    panel->FindBt = &find->gameObject();
    controller->ResultPanel_m = Hidden(panelObject);
}

MultiManager* BuildController(dk::Engine& engine) {
    dk::GameObject* object = engine.CreateObject("MultiManager");
    object->AddComponent<dk::AudioSource>(); // the ticks and the whistle
    auto* controller = object->AddComponent<MultiManager>();
    std::string* stages[6] = {&controller->stage_one,  &controller->stage_two,  &controller->stage_three,
                              &controller->stage_four, &controller->stage_five, &controller->stage_six};
    for (size_t i = 0; i < 6; ++i)
        *stages[i] = kStageSetUps[i];
    dk::GameObject* clicks = engine.CreateObject("buttonSound");
    clicks->AddComponent<dk::AudioSource>()->SetClip(kClickClip);
    controller->buttonSound = clicks;
    return controller;
}

} // namespace

void BuildSceneMulti(dk::Engine& engine) {
    if (!engine.resources().HasTemplate(kStageSetUps[0]))
        RegisterStageSetUps(engine);
    const int stageKind = hDataManager::getInstance()->iStageKind;
    // The input object and the held-ball flag come first: the balls reach them when created.
    engine.CreateObject("InputManager")->AddComponent<InputManager>();
    engine.CreateObject("BallsManager")->AddComponent<BallsManager>();

    BuildCameraRig(engine, stageKind);
    // The court and the rack move back with the camera, or the middle of the rack would lie beyond
    // the reach of a finger's pick-up ray.
    ShiftZ(court::BuildCourt(engine, stageKind), kCourtShiftZ);
    BuildPlayerHoop(engine);
    for (dk::GameObject* ball : court::BuildRack(engine, BallScript::kDragZVersus, kCourtShiftZ))
        ShiftZ(ball, kCourtShiftZ);
    dk::GameObject* oppStage = BuildOppStage(engine, stageKind);
    BuildPad(engine, oppStage);

    MultiManager* controller = BuildController(engine);
    dk::GameObject* canvas = &dk::CreateCanvas(engine, "Canvas")->gameObject();
    BuildScoreBoard(engine, canvas);
    BuildTimeOut(canvas, controller);
    BuildResult(canvas, controller);
}

void RegisterSceneMulti(dk::Engine& engine) {
    engine.RegisterScene(kSceneMultiIndex, BuildSceneMulti);
}

} // namespace scenes
