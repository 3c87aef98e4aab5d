// The result panel's buttons: leave, new opponent, rematch, and the payout they share.

#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "play/GoalInCheck.h"
#include "services/SCENENUM.h"
#include "services/SoundSwitch.h"
#include "state/AddSaturating.h"
#include "state/hDataManager.h"
#include "versus/MSG_KIND.h"
#include "versus/MultiManager.h"
#include "versus/MultiPayout.h"
#include "versus/MultiStake.h"
#include "versus/hNetworkMessage.h"

// Nothing records here that the match was paid, and a second call would pay again; the buttons
// therefore test HandedOver first.
void MultiManager::GetBettingMoney() {
    hDataManager& data = *hDataManager::getInstance();
    const GoalInCheck* score = Score();
    const MultiOutcome outcome = MultiOutcomeOf(score ? score->Score : 0, data.iEnemyScore);
    // A 5 to 3 win on stage 1 with bonus level 2 and no event adds 1000 + 70 = 1070 coins.
    AddSaturating(data.iCoin,
                  MultiPayFor(data.iStageKind, outcome, data.iBonusCoinUP, data.bIsEventTime).Total());
}

void MultiManager::PayOutAndSave() {
    GetBettingMoney();
    hDataManager::getInstance()->SaveData();
}

bool MultiManager::HandedOver() const {
    // The pending load serves as the mark that the match is settled: each button path that pays
    // ends in LoadScene.
    return engine().SceneLoadPending();
}

void MultiManager::ResultExitBt() {
    if (HandedOver())
        return;
    PlayButtonClip();
    hNetworkMessage::getInstance()->JniMessage(MSG_EXIT, 0, 0);
    PayOutAndSave();
    engine().time().timeScale = 1.0f;
    hDataManager::getInstance()->bIsPopup = false;
    engine().LoadScene(Scene_MainMenu);
}

void MultiManager::ResultFindBt() {
    if (HandedOver())
        return;
    PlayButtonClip();
    PayOutAndSave();
    hDataManager& data = *hDataManager::getInstance();
    data.bIsPopup = false;
    engine().time().timeScale = 1.0f;
    hNetworkMessage::getInstance()->JniMessage(MSG_EXIT, 0, 0);
    // Beyond the order of its steps, this flag is what sets the button apart from ResultExitBt: it
    // asks the main menu for a new search.
    data.bMultiReStart = true;
    engine().LoadScene(Scene_MainMenu);
}

void MultiManager::ResultRetryBt() {
    hDataManager& data = *hDataManager::getInstance();
    if (data.bSendReMatch || HandedOver())
        return; // the request is out, or the panel is already on its way out
    if (CannotPayAfterLoss())
        return;
    PlayButtonClip();
    data.bIsPopup = false;
    if (!data.bRecvReMatch) {
        // Nothing is paid on this path, so leaving or finding a new opponent can still pay the
        // match while the answer is awaited.
        data.bSendReMatch = true;
        hNetworkMessage::getInstance()->JniMessage(MSG_RETRY, 0, 0);
        return; // wait on the panel for the opponent's answer
    }
    // The opponent asked first: the rematch starts at once.
    GetBettingMoney();
    data.bSendReMatch = true;
    hNetworkMessage::getInstance()->JniMessage(MSG_RETRY, 0, 0);
    engine().time().timeScale = 1.0f;
    // Taken after the payout, so a draw on stage 3 adds 5000 and then takes 5000, leaving the
    // coins as they were.
    minusMultiPrice();
    engine().LoadScene(Scene_Multi);
}

bool MultiManager::CannotPayAfterLoss() const {
    const hDataManager& data = *hDataManager::getInstance();
    const GoalInCheck* score = Score();
    // The coins are read before any payout, which makes no difference: a loss pays nothing, and a
    // draw or a win pays at least the next stake.
    return CannotPayRematch(MultiOutcomeOf(score ? score->Score : 0, data.iEnemyScore), data.iCoin,
                            data.iStageKind);
}

void MultiManager::minusMultiPrice() {
    TakeMultiStake(*hDataManager::getInstance());
}

void MultiManager::PlayButtonClip() {
    sound::PlayClick(buttonSound ? buttonSound->GetComponent<dk::AudioSource>() : nullptr, sound::kClickClip);
}
