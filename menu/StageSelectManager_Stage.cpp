// Stage select and unlocks: the stage popups, buying a stage, starting its first level.

#include "menu/ChallengeOpenBg.h"
#include "menu/ChallengeStartBg.h"
#include "menu/MenuTables.h"
#include "menu/MenuUi.h"
#include "menu/StageSelectManager.h"
#include "menu/Stage_highScore.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "state/AddSaturating.h"
#include "state/hDataManager.h"
#include "versus/hNetworkMessage.h"

#include <string>

using menu_ui::IsShown;
using menu_ui::SetShown;

namespace {

constexpr int kScene_InGame = 4; // build index of the single-player scene
constexpr int kBallNumbers = 8;  // balls are drawn from [1, 8): "Ball_1" .. "Ball_7"

// A number from [1, upper) other than the ones to avoid.
int32_t DrawOther(dk::Random& random, int upper, int32_t avoid1, int32_t avoid2 = 0) {
    int32_t n = 0;
    do {
        n = random.Range(1, upper);
    } while (n == avoid1 || n == avoid2);
    return n;
}

} // namespace

void StageSelectManager::ShowStage_1_Popup() {
    ShowStagePopup(1);
}
void StageSelectManager::ShowStage_2_Popup() {
    ShowStagePopup(2);
}
void StageSelectManager::ShowStage_3_Popup() {
    ShowStagePopup(3);
}
void StageSelectManager::ShowStage_4_Popup() {
    ShowStagePopup(4);
}
void StageSelectManager::ShowStage_5_Popup() {
    ShowStagePopup(5);
}
void StageSelectManager::ShowStage_6_Popup() {
    ShowStagePopup(6);
}

void StageSelectManager::ShowStagePopup(int stageKind) {
    Play(buttonSound);
    CurrentSelectChallenge = stageKind;
    SetShown(ChallengePopupPanel, true);
    const bool bought = stageKind == 1 || stageKind <= Data().iOpenStage;
    SetShown(startPopupBg, bought);
    SetShown(unLockPopupBg, !bought);
    if (bought) {
        if (auto* view = startPopupBg ? startPopupBg->GetComponent<ChallengeStartBg>() : nullptr)
            view->SetPopup(stageKind);
    } else if (auto* view = unLockPopupBg ? unLockPopupBg->GetComponent<ChallengeOpenBg>() : nullptr) {
        view->SetPopup(stageKind);
    }
}

void StageSelectManager::CloseChallengePopup() {
    Play(buttonSound);
    SetShown(ChallengePopupPanel, false);
    SetShown(startPopupBg, false);
    SetShown(unLockPopupBg, false);
}

void StageSelectManager::OpenChallengStage() {
    const int stageKind = CurrentSelectChallenge;
    const menu_table::Stage* stage = menu_table::FindStage(stageKind);
    if (!stage || stageKind < 2)
        return;
    hDataManager& data = Data();
    if (stageKind <= data.iOpenStage) {
        // Already open (a cloud copy arrived while the unlock view was up): nothing to pay, and the
        // open stages stay open.
        engine().log().Write("OpenChallengStage: stage " + std::to_string(stageKind) + " is already open");
        ShowStagePopup(stageKind);
        RefreshStageButtons(2, static_cast<int>(menu_table::kStages.size()));
        return;
    }
    if (data.iCoin < stage->price) {
        Play(unLockFail);
        SetShown(ChallengePopupPanel, false);
        SetShown(_GoShopPanel, true);
        return;
    }
    Play(buttonSound);
    AddSaturating(data.iCoin, -stage->price);
    data.iOpenStage = stageKind;
    ShowStagePopup(stageKind); // now the start view
    // The bought stage shows its score; the one after it becomes the next to buy.
    RefreshStageButtons(stageKind, stageKind + 1);
    data.SaveData();
    hNetworkMessage::getInstance()->JniMessage(MSG_ACHIEVEMENT_RECORD, *stage->unlockAchievement);
}

void StageSelectManager::RefreshStageButtons(int firstKind, int lastKind) {
    // A refresh also re-enables a button whose stage has become open or the next to buy.
    for (LockedStageButton* button : engine().FindObjectsOfType<LockedStageButton>())
        if (button->StageKind() >= firstKind && button->StageKind() <= lastKind)
            button->ImageSetting();
}

void StageSelectManager::SelectStartStageBt() {
    Play(buttonSound);
    hDataManager& data = Data();
    data.iStageKind = CurrentSelectChallenge;
    BallNumCheck();
    data.iGoalCount = 0;
    data.iStageLevel = menu_table::kFirstLevel;
    data.fLeftTime = menu_table::kFirstLevelSeconds;
    data.iPurposeScore = menu_table::kFirstLevelTarget;
    data.fRimSpeed = menu_table::kFirstLevelRimSpeed;
    data.bHighScoreNew = false;
    AddSaturating(data.iReviewCount, 1);
    data.SaveData();
    data.diaContinueCount = 1;
    AddSaturating(data.iMainMenuTapCount, 1);
    // A second tap must not start the level twice.
    if (dk::Button* button = startPopupBg ? startPopupBg->GetComponentInChildren<dk::Button>(true) : nullptr)
        button->SetEnabled(false);
    engine().LoadScene(kScene_InGame);
}

void StageSelectManager::BallNumCheck() {
    hDataManager& data = Data();
    dk::Random& random = engine().random();
    switch (data.iBallNumUP) {
    case 0: // three balls left out
        data.iDestroyBallNum = random.Range(1, kBallNumbers);
        data.iDestroyBallNum2 = DrawOther(random, kBallNumbers, data.iDestroyBallNum);
        data.iDestroyBallNum3 = DrawOther(random, kBallNumbers, data.iDestroyBallNum, data.iDestroyBallNum2);
        break;
    case 1: // two
        data.iDestroyBallNum = random.Range(1, kBallNumbers - 1);
        data.iDestroyBallNum2 = DrawOther(random, kBallNumbers, data.iDestroyBallNum);
        break;
    case 2: // one
        data.iDestroyBallNum = random.Range(1, kBallNumbers - 1);
        break;
    default: // every ball in the rack
        break;
    }
}

void StageSelectManager::ChallengeWindowSwapBt() {
    Play(buttonSound);
    StopSequence(kBlinkIn);
    StopSequence(kBlinkOut);
    SetShown(multiPlayTap, false);
    SetShown(challengeTap, true);
}
