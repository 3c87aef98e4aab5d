// The versus entries of the main menu: the versus tab, the six stage entries with their stake check,
// the waiting panel with its computer fallback, cancelling the search and searching again after a
// finished match.

#include "menu/MenuUi.h"
#include "menu/StageSelectManager.h"
#include "platform/engine/Engine.h"
#include "state/hDataManager.h"
#include "versus/MSG_KIND.h"
#include "versus/MultiStake.h"
#include "versus/MultiWaitingPanel.h"
#include "versus/MultiWaitingRewardText.h"
#include "versus/VersusOperations.h"
#include "versus/hNetworkMessage.h"
#include "versus/matchingOpp.h"

using menu_ui::SetShown;

namespace {
// Every versus stage plays the same match.
constexpr float kMatchSeconds = 45.0f;
constexpr float kMatchRimSpeed = 0.5f;
constexpr int kVersusStages = 6;

template <class T> T* ComponentOf(dk::GameObject* object) {
    return object ? object->GetComponentInChildren<T>(true) : nullptr;
}
} // namespace

void StageSelectManager::MultiWindowSwapBt() {
    Play(buttonSound);
    SetShown(multiPlayTap, true);
    SetShown(challengeTap, false);
    const bool event = Data().bIsEventTime;
    SetShown(_EventTimeImgs, event);
    SetShown(_EventDoubleImg, event);
    StopSequence(kBlinkIn);
    StopSequence(kBlinkOut);
    if (event)
        StartSequence(kBlinkIn, EventDoubleBlink1());
}

void StageSelectManager::SlideMultiPlay() {
    GoogleSlideDisAppear();
    MultiWindowSwapBt();
}

void StageSelectManager::Multi_1_Stage() {
    MultiStageEnter(1);
}
void StageSelectManager::Multi_2_Stage() {
    MultiStageEnter(2);
}
void StageSelectManager::Multi_3_Stage() {
    MultiStageEnter(3);
}
void StageSelectManager::Multi_4_Stage() {
    MultiStageEnter(4);
}
void StageSelectManager::Multi_5_Stage() {
    MultiStageEnter(5);
}
void StageSelectManager::Multi_6_Stage() {
    MultiStageEnter(6);
}

void StageSelectManager::MultiStageEnter(int stageKind) {
    hDataManager& data = Data();
    // Exactly the stake is enough; the stake itself is taken when the match starts.
    if (data.iCoin < MultiStakeOf(stageKind)) {
        Play(pupupOpenSound);
        SetShown(_GoShopPanel, true);
        return;
    }
    Play(buttonSound);
    BallNumCheck();
    data.bIsAI = false;
    data.fLeftTime = kMatchSeconds;
    data.fRimSpeed = kMatchRimSpeed;
    data.iStageKind = stageKind;
    MultiAIModeStart();
}

void StageSelectManager::MultiAIModeStart() {
    SetShown(_MultiWaitingPanel, true);
    if (auto* panel = ComponentOf<MultiWaitingPanel>(_MultiWaitingPanel))
        panel->AIModeMulti();
    if (auto* prize = ComponentOf<MultiWaitingRewardText>(_multiRewardBox))
        prize->TextSet();
}

void StageSelectManager::PlayerNamePanelClose() {
    Play(buttonSound);
    SetShown(_PlayerNamePanel, false);
}

void StageSelectManager::MultiCancelBt() {
    // Once the match is confirmed the stake is taken and the versus scene is on its way: the search
    // can no longer be called off, or the stake would be lost with no match.
    if (const auto* opponent = ComponentOf<matchingOpp>(_MultiWaitingPanel);
        opponent && opponent->IsStarting())
        return;
    Play(buttonSound);
    SetShown(_MultiWaitingPanel, false); // ends the fallback and a pending computer start
    hNetworkMessage::getInstance()->JniMessage(MSG_MULTICANCEL, 0, 0);
}

void StageSelectManager::WaitingRoomShow(const std::string& str) {
    (void)str;
    SetShown(_MultiWaitingPanel, true);
    if (auto* prize = ComponentOf<MultiWaitingRewardText>(_multiRewardBox))
        prize->TextSet();
    const hDataManager& data = Data();
    hNetworkMessage::getInstance()->JniMessage(MSG_UPGRADE, data.iRimSizeUP, data.iBonusCoinUP);
}

void StageSelectManager::MultiRestartCheck() {
    hDataManager& data = Data();
    if (!data.bMultiReStart)
        return;
    data.bMultiReStart = false;
    if (data.iStageKind >= 1 && data.iStageKind <= kVersusStages)
        MultiStageEnter(data.iStageKind);
}

void RegisterStageSelectVersusOperations(dk::OperationRegistry& registry) {
    using M = StageSelectManager;
    const char* menu = "StageSelectManager";
    registry.Add<M>(menu, "MultiWindowSwapBt", &M::MultiWindowSwapBt);
    registry.Add<M>(menu, "SlideMultiPlay", &M::SlideMultiPlay);
    registry.Add<M>(menu, "Multi_1_Stage", &M::Multi_1_Stage);
    registry.Add<M>(menu, "Multi_2_Stage", &M::Multi_2_Stage);
    registry.Add<M>(menu, "Multi_3_Stage", &M::Multi_3_Stage);
    registry.Add<M>(menu, "Multi_4_Stage", &M::Multi_4_Stage);
    registry.Add<M>(menu, "Multi_5_Stage", &M::Multi_5_Stage);
    registry.Add<M>(menu, "Multi_6_Stage", &M::Multi_6_Stage);
    registry.Add<M>(menu, "MultiAIModeStart", &M::MultiAIModeStart);
    registry.Add<M>(menu, "MultiCancelBt", &M::MultiCancelBt);
    registry.Add<M>(menu, "WaitingRoomShow", &M::WaitingRoomShow);
    registry.Add<M>(menu, "MultiRestartCheck", &M::MultiRestartCheck);
}
