/*
 * Builds the user interface of the single-player scene in code: the controller first, then the
 * scoreboard, the time-out layer, the pause menu and the results on one canvas. Each builder binds
 * its buttons to operations by name and hands its panels to the controller through public fields.
 * The order counts: buttons need a controller to call, and the continue countdown can only be
 * given the shortage layer once both exist. Stage scenery is not built here but registered as
 * templates, under the same names that the controller's stage fields receive.
 */
#include "scenes/InGameUi.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "play/ContinueProgress.h"
#include "play/DiaContinuePrice.h"
#include "play/InGameButton.h"
#include "play/IngameBgm.h"
#include "play/PausePopup.h"
#include "play/ResultBonusCoin.h"
#include "play/ResultCoin.h"
#include "play/ResultMaxScoreText.h"
#include "play/ResultNextLevel.h"
#include "play/ResultPopup.h"
#include "play/ResultScore.h"
#include "play/ResultSuccessTopText.h"
#include "play/RewardADBt.h"
#include "play/ScoreBoard.h"
#include "play/ScoreboardLvText.h"
#include "play/SmallUpgradeIcon.h"
#include "play/TargetTextScripts.h"
#include "play/TestCurrentLevel.h"
#include "play/TimeOutImg.h"
#include "scenes/CourtBuilder.h"
#include "scenes/UiLayout.h"
#include "services/AdClearance.h"
#include "text/DiaLackText.h"
#include "text/ExitText.h"
#include "text/Messages.h"
#include "text/RetryText.h"

#include <array>
#include <glm/glm.hpp>
#include <string>

namespace scenes {

namespace {

using glm::vec2;
using namespace ui_layout;

// Clips of the scene.
constexpr const char* kClickClip = "Audio/1";
// This clip and the tick are loaded straight into controller fields; the click and the chime are
// set on audio sources of their own.
constexpr const char* kWhistleClip = "Audio/9";
constexpr const char* kTickClip = "Audio/12";
constexpr const char* kScoreboardClip = "Audio/coin"; // the scoreboard's chime on a three-point goal

// Diamonds of the six packs, as the host's purchase callback credits them (labels only).
constexpr std::array<int, 6> kDiamondPacks = {500, 1250, 2750, 6000, 16250, 35000};

// A full-screen layer that dims what lies below and catches every touch; hidden until shown.
dk::GameObject* Layer(dk::GameObject* parent, const std::string& name, float dim) {
    return Hidden(&DimLayer(parent, name, dim)->gameObject());
}

// What the builders share. BuildInGameUi fills both pointers before the first builder runs, so the
// builders use them without a null check. The struct owns neither object.
struct Built {
    InGameButton* controller = nullptr;
    dk::GameObject* canvas = nullptr;
};

// --- HUD ---------------------------------------------------------------------------------------------

// Moves one of the scene's HUD texts into a panel of the scoreboard.
void PlaceOnBoard(dk::Engine& engine, dk::GameObject* board, const std::string& name, vec2 position) {
    // The search includes inactive objects, so a text that is switched off is moved too. If the
    // scene has no such text, the panel stays empty.
    dk::GameObject* text = engine.FindIncludingInactive(name);
    if (!text)
        return;
    // The parent changes first, because the anchors and the position set below refer to the
    // parent's rectangle.
    text->SetParent(board);
    if (auto* rect = text->GetComponent<dk::RectTransform>()) {
        rect->SetAnchors(kCentre, kCentre);
        rect->sizeDelta = {150.0f, 100.0f};
        rect->SetAnchoredPosition(position);
    }
}

// Builds the board and fills the fields of ScoreBoard at the end, when the pictures they point to
// exist. The score and time texts are not created here but taken from the scene, so they have to
// exist before this runs.
ScoreBoard* BuildScoreBoard(dk::Engine& engine, dk::GameObject* canvas) {
    dk::Image* frame = dk::CreateImage(canvas, "ScoreBoard", "UI/1_ingame/scoreboard_bg",
                                       At({0.0f, -230.0f}, {700.0f, 200.0f}, kTop));
    dk::GameObject* board = &frame->gameObject();
    board->AddComponent<dk::AudioSource>()->SetClip(kScoreboardClip);
    auto* scoreboard = board->AddComponent<ScoreBoard>();

    // The two texts sit left and right of the centre picture. On the 700 wide board, a text 150
    // wide around x -246 reaches from -321 to -171, clear of the board's edge at -350 and of the
    // centre picture, which begins at -150.
    PlaceOnBoard(engine, board, "ScoreText", {-246.0f, 5.0f});
    PlaceOnBoard(engine, board, "TimeText", {246.0f, 5.0f});

    dk::Image* center =
        Picture(board, "CenterInfo", scoreboard_pictures::kLevel, At({0.0f, 2.0f}, {300.0f, 110.0f}));
    // Both numbers are children of the centre picture, so they move with it.
    Label(&center->gameObject(), "LevelNumber", "1", 40, At({0.0f, -27.0f}, {280.0f, 50.0f}))
        ->gameObject()
        .AddComponent<ScoreboardLvText>();
    // On the same spot as the level number; TargetTextScripts names the target picture as its own,
    // which keeps this number to the time that picture shows. Its value comes from iPurposeScore,
    // not from the text given here.
    Label(&center->gameObject(), "TargetNumber", "30", 40, At({0.0f, -27.0f}, {280.0f, 50.0f}))
        ->gameObject()
        .AddComponent<TargetTextScripts>();

    // Same place and size as the centre picture, so that one can take over from the other, but
    // without number labels.
    dk::Image* incoming =
        Picture(board, "CenterInfo2", scoreboard_pictures::kTarget, At({0.0f, 2.0f}, {300.0f, 110.0f}));
    dk::Image* newMark =
        Picture(board, "newImage", "UI/1_ingame/new_mark", At({0.0f, -110.0f}, {160.0f, 70.0f}));
    // Switched off from the start; ScoreBoard reaches it through the newImage pointer and needs no
    // search by name.
    newMark->gameObject().SetActive(false);

    scoreboard->CenterInfo = &center->gameObject();
    scoreboard->CenterInfo2 = &incoming->gameObject();
    scoreboard->newImage = &newMark->gameObject();
    scoreboard->_Audio = board->GetComponent<dk::AudioSource>();
    return scoreboard;
}

void BuildHud(dk::Engine& engine, Built& ui) {
    BuildScoreBoard(engine, ui.canvas);
    // The text given here stands only until TestCurrentLevel writes the real level on its first
    // frame.
    dk::Text* level = Label(ui.canvas, "StageLevelLabel", "StageLevel : 1", 24,
                            At({130.0f, -355.0f}, {240.0f, 40.0f}, kTopLeft));
    level->alignment = dk::TextAnchor::MiddleLeft;
    level->gameObject().AddComponent<TestCurrentLevel>();
    // The resume button of the pause menu is bound to the same ClickPause, so one operation serves
    // both directions.
    Bound(ui.canvas, "PauseButton", "UI/1_ingame/bt_pause", At({-70.0f, -380.0f}, {96.0f, 96.0f}, kTopRight),
          ui.controller, "ClickPause");
}

// --- pause -------------------------------------------------------------------------------------------

// A confirmation: the question in the player's language, an accept and a decline button.
template <class Question>
dk::GameObject* BuildConfirmation(dk::GameObject* parent, const std::string& name, const std::string& english,
                                  InGameButton* controller, const std::string& yesOperation,
                                  const std::string& yesArg, int declineKind) {
    // The parts take their names from the popup: "RealExitPopup" gives RealExitPopupText,
    // RealExitPopupYes and RealExitPopupNo, which keeps two confirmations under one panel apart.
    dk::GameObject* popup =
        &dk::CreateImage(parent, name, "UI/etc/popup_bg", At({0.0f, 0.0f}, {600.0f, 440.0f}))->gameObject();
    dk::Text* question = Label(popup, name + "Text", english, 36, At({0.0f, 60.0f}, {520.0f, 220.0f}));
    // The type parameter picks the behaviour that translates the question; the English text passed
    // in is what the label holds before that.
    question->gameObject().AddComponent<Question>();
    popup->AddComponent<AdClearance>(); // the pause's medium rectangle stays up over the confirmations
    Bound(popup, name + "Yes", "UI/etc/bt_yes", At({-130.0f, -140.0f}, {220.0f, 100.0f}), controller,
          yesOperation, yesArg);
    // Each confirmation declines through ExitNo, and the number, sent as text, says which case it
    // is. Both callers in BuildPause pass 0, so declining an exit and declining a retry take the
    // same path.
    Bound(popup, name + "No", "UI/etc/bt_no", At({130.0f, -140.0f}, {220.0f, 100.0f}), controller, "ExitNo",
          std::to_string(declineKind));
    return Hidden(popup);
}

// The menu and the two confirmations are siblings under the dimming layer. The menu can therefore
// be switched off while a confirmation is up, without taking the confirmation or the dimming with
// it.
void BuildPause(Built& ui) {
    InGameButton* c = ui.controller;
    dk::GameObject* panel = Layer(ui.canvas, "pausePanel", 0.6f);
    dk::Image* menu =
        dk::CreateImage(panel, "pausePopup", "UI/1_ingame/pause_popup", At({0.0f, 0.0f}, {560.0f, 640.0f}));
    dk::GameObject* popup = &menu->gameObject();
    popup->AddComponent<PausePopup>();
    popup->AddComponent<AdClearance>(); // the medium rectangle shows with the pause
    Label(popup, "PauseTitle", "PAUSE", 56, At({0.0f, 240.0f}, {400.0f, 80.0f}));
    Bound(popup, "ResumeButton", "UI/1_ingame/bt_resume", At({0.0f, 110.0f}, {380.0f, 110.0f}), c,
          "ClickPause");
    Bound(popup, "RetryButton", "UI/1_ingame/bt_retry", At({0.0f, -20.0f}, {380.0f, 110.0f}), c,
          "PauseRetryClick");
    Bound(popup, "ExitButton", "UI/1_ingame/bt_exit", At({0.0f, -150.0f}, {380.0f, 110.0f}), c,
          "PauseExitClick");
    dk::Button* sound = Bound(popup, "SoundButton", "UI/4_sidemenu/side_bt_soundon",
                              At({-90.0f, -260.0f}, {110.0f, 110.0f}), c, "SoundOnOffBt");
    Bound(popup, "ShareButton", "UI/4_sidemenu/side_bt_share", At({90.0f, -260.0f}, {110.0f, 110.0f}), c,
          "ShareButton");

    // The exit confirmation asks whether to forfeit the game: accepting forfeits the run's coins, as a
    // retry from this menu does. Declining returns to the pause menu, as the Back key does.
    c->RealExitPopup = BuildConfirmation<ExitText>(panel, "RealExitPopup", std::string(lang::kExitText[0]), c,
                                                   "ExitYes", "false", 0);
    // Not the InGameResetReTry of the result buttons: a retry from the pause forfeits the run's
    // coins, so it has an operation of its own.
    c->RealRetryPopup = BuildConfirmation<RetryText>(
        panel, "RealRetryPopup", std::string(lang::kRetryText[0]), c, "PausePopupReTry", "", 0);
    c->pausePanel = panel;
    c->pausePopup = popup;
    // The picture on the button itself, handed over so that the controller can exchange it; it is
    // built with the sound-on picture.
    c->_SoundOnOffImg = sound->gameObject().GetComponent<dk::Image>();
}

// --- time-out ------------------------------------------------------------------------------------------

void BuildTimeOut(Built& ui) {
    // A light dim, 0.25 against the 0.6 of the pause and the results, so that the court stays
    // visible behind the blinking picture.
    dk::GameObject* panel = Layer(ui.canvas, "_TimeOutPanel", 0.25f);
    // Starts on kPicture1 because imageKind starts at 0, which makes kPicture2 the first change;
    // starting on kPicture2 would make that change invisible.
    dk::Image* picture =
        dk::CreateImage(panel, "_TimeOutImage", TimeOutImg::kPicture1, At({0.0f, 60.0f}, {640.0f, 260.0f}));
    picture->gameObject().AddComponent<TimeOutImg>();
    ui.controller->_TimeOutPanel = panel;
    ui.controller->_TimeOutImage = &picture->gameObject();
}

// --- results -------------------------------------------------------------------------------------------

// The numbers every result shows: score, stage best, coins and bonus, the target, the upgrade icons and
// the rewarded-video button. `prefix` keeps the object names of the two results apart.
void BuildResultNumbers(dk::GameObject* result, const std::string& prefix, const std::string& targetCaption) {
    // `name` forms the object names that the lookups further down rely on: prefix "Fail" with name
    // "Best" gives FailBestCaption and FailBestText.
    struct Row {
        const char* caption;
        const char* name;
        float y;
    };
    // The rows step down by 55 units. The target row below continues the step at 35 - 55 = -20,
    // but is built separately because its caption is a parameter.
    const Row rows[] = {{"SCORE", "Score", 200.0f},
                        {"BEST", "Best", 145.0f},
                        {"COIN", "Coin", 90.0f},
                        {"BONUS", "Bonus", 35.0f}};
    for (const Row& row : rows) {
        // Captions reach from x -270 to -30 and values from -10 to 250. With captions aligned left
        // and values right, the rows form two columns that do not touch.
        dk::Text* caption = Label(result, prefix + row.name + "Caption", row.caption, 32,
                                  At({-150.0f, row.y}, {240.0f, 56.0f}));
        caption->alignment = dk::TextAnchor::MiddleLeft;
        dk::Text* value =
            Label(result, prefix + row.name + "Text", "0", 40, At({120.0f, row.y}, {260.0f, 56.0f}), kGold);
        value->alignment = dk::TextAnchor::MiddleRight;
    }
    // These lookups depend on the names made in the loop and use the result directly, so a row
    // renamed in the table must be renamed here as well.
    dk::GameObject* score = result->FindChild(prefix + "ScoreText");
    score->AddComponent<ResultScore>();
    result->FindChild(prefix + "BestText")->AddComponent<ResultMaxScoreText>();
    result->FindChild(prefix + "CoinText")->AddComponent<ResultCoin>();
    result->FindChild(prefix + "BonusText")->AddComponent<ResultBonusCoin>();

    dk::Text* caption =
        Label(result, prefix + "TargetCaption", targetCaption, 32, At({-150.0f, -20.0f}, {240.0f, 56.0f}));
    caption->alignment = dk::TextAnchor::MiddleLeft;
    dk::Text* target =
        Label(result, prefix + "TargetText", "", 40, At({120.0f, -20.0f}, {260.0f, 56.0f}), kGold);
    target->alignment = dk::TextAnchor::MiddleRight;
    auto* next = target->gameObject().AddComponent<ResultNextLevel>();
    // The behaviour takes its text object as a field; here that is the object it sits on.
    next->LevelText = &target->gameObject();

    // One line for icons and button: the icons are 90 wide and 100 apart, the last one ending at x
    // 45, and the video button, 240 wide around 170, begins at 50.
    const float iconY = -100.0f;
    dk::CreateImage(result, prefix + "BallUpIcon", "UI/3_shop/shop_up_ball_lv0",
                    At({-200.0f, iconY}, {90.0f, 90.0f}))
        ->gameObject()
        .AddComponent<smallBallUpIcon>();
    dk::CreateImage(result, prefix + "SizeUpIcon", "UI/3_shop/shop_up_size_lv0",
                    At({-100.0f, iconY}, {90.0f, 90.0f}))
        ->gameObject()
        .AddComponent<smallSizeUpIcon>();
    dk::CreateImage(result, prefix + "BonusUpIcon", "UI/3_shop/shop_up_coin_lv0",
                    At({0.0f, iconY}, {90.0f, 90.0f}))
        ->gameObject()
        .AddComponent<smallBonusUpIcon>();
    dk::Button* reward =
        dk::CreateButton(result, prefix + "RewardAD", "UI/2_result/RewardAD/ad_reward_result_en",
                         At({170.0f, iconY}, {240.0f, 90.0f}));
    // The button answers to a behaviour on its own object, which can only be added once the button
    // exists. That is why the operation is attached afterwards and not through Bound.
    auto* rewardButton = reward->gameObject().AddComponent<RewardADBt>();
    reward->AddOperation(rewardButton, "ShowRewardAD");
}

// Leaves the result hidden and returns it, so the caller can store it in the controller. The
// buttons lead on to the next level, to a retry or out of the game.
dk::GameObject* BuildSuccessResult(dk::GameObject* panel, InGameButton* c) {
    dk::GameObject* result = &dk::CreateImage(panel, "successResult", "UI/2_result/result_panel",
                                              At({0.0f, -40.0f}, {640.0f, 760.0f}))
                                  ->gameObject();
    result->AddComponent<ResultPopup>();
    dk::CreateImage(result, "SuccessRibbon", "UI/2_result/result_success",
                    At({0.0f, 370.0f}, {640.0f, 170.0f}));
    Label(result, "SuccessLevelCaption", "LEVEL", 32, At({-60.0f, 260.0f}, {200.0f, 60.0f}));
    Label(result, "SuccessLevelText", "1", 48, At({80.0f, 260.0f}, {120.0f, 60.0f}), kGold)
        ->gameObject()
        .AddComponent<ResultSuccessTopText>();
    // The target row is captioned NEXT after a success and TARGET after a failure; the same
    // behaviour fills it in both cases.
    BuildResultNumbers(result, "Success", "NEXT");
    Bound(result, "NextButton", "UI/2_result/bt_next", At({0.0f, -205.0f}, {300.0f, 110.0f}), c,
          "NextChallenge");
    Bound(result, "SuccessRetryButton", "UI/2_result/bt_retry", At({-150.0f, -320.0f}, {280.0f, 100.0f}), c,
          "InGameResetReTry");
    // "true" leaves with the run's coins; the exit confirmation of the pause passes "false" to the
    // same operation and forfeits them.
    Bound(result, "SuccessExitButton", "UI/2_result/bt_exit", At({150.0f, -320.0f}, {280.0f, 100.0f}), c,
          "ExitYes", "true");
    return Hidden(result);
}

// The offer and the choice share one rectangle at the foot of the result. The offer is left active
// and the choice hidden, so a failure opens with the offer and the choice can take its place
// afterwards.
dk::GameObject* BuildFailResult(dk::GameObject* panel, InGameButton* c) {
    dk::GameObject* result = &dk::CreateImage(panel, "failResult", "UI/2_result/result_panel",
                                              At({0.0f, -40.0f}, {640.0f, 760.0f}))
                                  ->gameObject();
    result->AddComponent<ResultPopup>();
    dk::CreateImage(result, "FailRibbon", "UI/2_result/result_fail", At({0.0f, 370.0f}, {640.0f, 170.0f}));
    BuildResultNumbers(result, "Fail", "TARGET");

    // The continue offer: countdown bar, price and the continue and close buttons.
    dk::GameObject* offer =
        &dk::CreateRect(result, "continueObj", At({0.0f, -260.0f}, {640.0f, 220.0f}))->gameObject();
    dk::CreateImage(offer, "ContinueBar", "UI/2_result/continue_bar_bg", At({0.0f, 80.0f}, {460.0f, 44.0f}));
    // Eight units smaller than the background in width and height, which leaves a rim of four all
    // round.
    dk::Image* fill = dk::CreateImage(offer, "ContinueBarFill", "UI/2_result/continue_bar_fill",
                                      At({0.0f, 80.0f}, {452.0f, 36.0f}));
    // A filled picture draws only the share set by its fill amount, so the countdown can shorten
    // the bar without resizing it. With the origin on the left, half the amount shows the left
    // half.
    fill->type = dk::Image::Type::Filled;
    fill->fillMethod = dk::Image::FillMethod::Horizontal;
    fill->fillOrigin = dk::Image::kOriginLeft;
    auto* countdown = fill->gameObject().AddComponent<ContinueProgress>();
    // The price: a diamond and the number, between the bar and the button.
    Picture(offer, "ContinueDiamond", "UI/etc/diamond", At({-60.0f, 32.0f}, {44.0f, 44.0f}));
    dk::Text* price = Label(offer, "ContinuePrice", "400", 34, At({40.0f, 32.0f}, {160.0f, 44.0f}), kGold);
    price->alignment = dk::TextAnchor::MiddleLeft;
    price->gameObject().AddComponent<DiaContinuePrice>();
    Bound(offer, "ContinueButton", "UI/2_result/bt_continue", At({-40.0f, -45.0f}, {380.0f, 120.0f}), c,
          "ResultDiaContinue");
    // Goes to the countdown and not to the controller, so that the behaviour running the offer's
    // time also ends the offer.
    Bound(offer, "ContinueCloseButton", "UI/etc/bt_close", At({220.0f, -45.0f}, {84.0f, 84.0f}), countdown,
          "ContinueCloseBt");

    // The choice after the offer: retry or leave, both with the run's coins.
    dk::GameObject* choice =
        &dk::CreateRect(result, "retryObj", At({0.0f, -260.0f}, {640.0f, 220.0f}))->gameObject();
    Bound(choice, "FailRetryButton", "UI/2_result/bt_retry", At({-160.0f, 0.0f}, {300.0f, 110.0f}), c,
          "InGameResetReTry");
    Bound(choice, "FailExitButton", "UI/2_result/bt_exit", At({160.0f, 0.0f}, {300.0f, 110.0f}), c, "ExitYes",
          "true");

    c->continueObj = offer;
    c->retryObj = Hidden(choice);
    // The close button bypasses the controller, so the countdown needs the click sound itself.
    // BuildController has already set _ButtonSound; copied any earlier, it would still be unset.
    countdown->_ButtonSound = c->_ButtonSound;
    return Hidden(result);
}

// The shortage question over the offer, and the diamond packs it leads to.
void BuildDiamondShortage(dk::GameObject* panel, InGameButton* c) {
    // One layer holds both steps, the question and the packs, so the dimming stays while one gives
    // way to the other.
    dk::GameObject* layer = Layer(panel, "_DiaLackPanel", 0.5f);
    dk::GameObject* question =
        &dk::CreateImage(layer, "_DiaLackPopup", "UI/etc/popup_bg", At({0.0f, 0.0f}, {600.0f, 440.0f}))
             ->gameObject();
    Label(question, "DiaLackText", std::string(lang::kDiaLackText[0]), 34,
          At({0.0f, 60.0f}, {540.0f, 220.0f}))
        ->gameObject()
        .AddComponent<DiaLackText>();
    Bound(question, "DiaLackYes", "UI/etc/bt_yes", At({-130.0f, -140.0f}, {220.0f, 100.0f}), c,
          "DiaLackPopupYes");
    Bound(question, "DiaLackNo", "UI/etc/bt_no", At({130.0f, -140.0f}, {220.0f, 100.0f}), c,
          "DiaLackPopupNo");

    dk::GameObject* packs =
        &dk::CreateImage(layer, "_DiaBuyPopup", "UI/etc/popup_large", At({0.0f, 0.0f}, {640.0f, 760.0f}))
             ->gameObject();
    Label(packs, "DiaBuyTitle", "DIAMOND", 48, At({0.0f, 320.0f}, {400.0f, 70.0f}));
    for (size_t i = 0; i < kDiamondPacks.size(); ++i) {
        // Two columns and three rows: the remainder picks the side, the whole-number division the
        // row. Pack 3 lands at x 150, y 180 - 200 = -20, and pack 4 opens the last row at x -150,
        // y -220.
        const float x = i % 2 == 0 ? -150.0f : 150.0f;
        const float y = 180.0f - 200.0f * static_cast<float>(i / 2);
        const std::string index = std::to_string(i);
        // Picture names count from 1 but the operation's argument from 0: the first pack shows
        // shop_dia_1 and calls BuyDiamond with "0".
        dk::Button* pack = Bound(packs, "DiaPack" + index, "UI/3_shop/shop_dia_" + std::to_string(i + 1),
                                 At({x, y}, {180.0f, 160.0f}), c, "BuyDiamond", index);
        // Hangs on the button and is centred 15 units below its lower edge, which lies 80 under
        // the middle. The amount is display only; BuyDiamond receives just the index.
        Label(&pack->gameObject(), "DiaPackAmount" + index, hDataManager::MakeCommaNum(kDiamondPacks[i]), 28,
              At({0.0f, -95.0f}, {200.0f, 40.0f}), kGold);
    }
    Bound(packs, "BuyPopupClose", "UI/etc/bt_close", At({270.0f, 330.0f}, {84.0f, 84.0f}), c,
          "BuyPopupClose");

    c->_DiaLackPanel = layer;
    c->_DiaLackPopup = question;
    // Only the packs are hidden, so the layer as built opens with the question.
    c->_DiaBuyPopup = Hidden(packs);
}

// Builds both results under one panel and fills the controller's result fields. The countdown sits
// deep inside the fail result, so it is searched for here and not returned by its builder.
void BuildResults(Built& ui) {
    InGameButton* c = ui.controller;
    dk::GameObject* panel = Layer(ui.canvas, "resultPanel", 0.6f);
    c->resultPanel = panel;
    c->successResult = BuildSuccessResult(panel, c);
    c->failResult = BuildFailResult(panel, c);
    // Hangs on the panel and not on one of the results, so a single mark can serve both.
    dk::Image* mark =
        Picture(panel, "ResultNewimage", "UI/2_result/result_new", At({220.0f, 270.0f}, {160.0f, 70.0f}));
    c->ResultNewimage = Hidden(&mark->gameObject());
    // Has to run before the assignment below, since it sets the _DiaLackPanel that is copied into
    // the countdown. The search for the countdown passes true because the result around it is
    // hidden by now.
    BuildDiamondShortage(panel, c);
    // The shortage layer and the continue countdown watch the same layer.
    if (auto* countdown = panel->GetComponentInChildren<ContinueProgress>(true))
        countdown->_diaLackPanel = c->_DiaLackPanel;
}

// --- the controller ------------------------------------------------------------------------------------

InGameButton* BuildController(dk::Engine& engine) {
    dk::GameObject* object = engine.CreateObject("InGameButton");
    // No clip is set on this source because two clips share it, EndSound and TimeCountSound.
    object->AddComponent<dk::AudioSource>(); // the tick and the whistle
    auto* controller = object->AddComponent<InGameButton>();
    controller->EndSound = engine.resources().LoadClip(kWhistleClip);
    controller->TimeCountSound = engine.resources().LoadClip(kTickClip);
    // Pointers to the six separate fields in stage order, so that a loop can fill them: entry 0
    // goes to stage_one, entry 5 to stage_six. RegisterStageSetUps uses the same table, which
    // keeps field and template names equal.
    std::string* stages[6] = {&controller->stage_one,  &controller->stage_two,  &controller->stage_three,
                              &controller->stage_four, &controller->stage_five, &controller->stage_six};
    for (size_t i = 0; i < 6; ++i)
        *stages[i] = kStageSetUps[i];

    // Clicks have an object of their own, apart from the source for the tick and the whistle;
    // BuildFailResult hands the same object to the countdown.
    dk::GameObject* clicks = engine.CreateObject("_ButtonSound");
    clicks->AddComponent<dk::AudioSource>()->SetClip(kClickClip);
    controller->_ButtonSound = clicks;
    return controller;
}

// --- stage set-ups -------------------------------------------------------------------------------------

// The stage's scenery: its wall picture behind the hoop, and the music behaviour.
dk::GameObject* BuildStageSetUp(dk::Engine& engine, dk::GameObject* parent, int stageKind) {
    // stageKind counts from 1 and must lie in 1..6: kind 3 takes kStageSetUpNames[2] and the
    // picture "170923/wall3". Everything is parented to this object, so scenery and music come and
    // go together.
    dk::GameObject* setUp = engine.CreateObject(kStageSetUpNames[stageKind - 1], parent);
    dk::GameObject* backdrop = engine.CreateObject("StageBackdrop", setUp);
    // The court's back wall has its front face at z 4.0; 3.95 puts the picture just before it, so
    // the two surfaces do not coincide. At 10 units high and centred 5 above the hoop floor, the
    // picture's lower edge is level with that floor at y -3.
    backdrop->transform().localPosition = {0.0f, court::kHoopFloorY + 5.0f, 3.95f};
    auto* mesh = backdrop->AddComponent<dk::MeshRenderer>();
    mesh->shape = dk::MeshRenderer::Shape::Quad;
    mesh->size = {12.0f, 10.0f, 1.0f};
    mesh->texture = "170923/wall" + std::to_string(stageKind);

    dk::GameObject* music = engine.CreateObject("IngameBgm", setUp);
    music->AddComponent<dk::AudioSource>();
    music->AddComponent<IngameBgm>();
    return setUp;
}

} // namespace

// Stores one builder per stage without building anything yet. Each lambda copies `kind`, because
// it is kept beyond the loop and a reference would outlive the variable.
void RegisterStageSetUps(dk::Engine& engine) {
    for (int kind = 1; kind <= 6; ++kind)
        engine.resources().RegisterTemplate(
            kStageSetUps[kind - 1],
            [kind](dk::Engine& e, dk::GameObject* parent) { return BuildStageSetUp(e, parent, kind); });
}

void BuildInGameUi(dk::Engine& engine) {
    // The six templates are registered together, so the first stands for all; building the
    // interface again does not register them twice.
    if (!engine.resources().HasTemplate(kStageSetUps[0]))
        RegisterStageSetUps(engine);
    Built ui;
    ui.controller = BuildController(engine);
    dk::GameObject* canvas = engine.Find("Canvas");
    // A canvas already in the scene is used again, and a new one is made only if none is found.
    ui.canvas = canvas ? canvas : &dk::CreateCanvas(engine, "Canvas")->gameObject();
    BuildHud(engine, ui);
    BuildTimeOut(ui);
    BuildPause(ui);
    BuildResults(ui);
}

} // namespace scenes
