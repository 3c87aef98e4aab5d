// The continue offer of the fail result and its diamond-shortage popups.

#include "platform/engine/Engine.h"
#include "play/ChallengeTables.h"
#include "play/InGameButton.h"
#include "state/AddSaturating.h"
#include "state/hDataManager.h"
#include "versus/hNetworkMessage.h"

using challenge::SetShown;

void InGameButton::ResultDiaContinue() {
    hDataManager& data = *hDataManager::getInstance();
    data.continueTime = 1.0f; // the bar is full again
    const int32_t price = challenge::ContinuePrice(data.diaContinueCount);
    if (price == 0)
        return; // no continue possible
    if (data.iDiamond < price) {
        // The only refusal: the shortage question opens and the bar stands still while it is up.
        ClickSound(kPopupClickClip);
        SetShown(_DiaLackPanel, true);
        SetShown(_DiaLackPopup, true);
        SetShown(_DiaBuyPopup, false);
        return;
    }
    ClickSound();
    AddSaturating(data.iDiamond, -price);
    AddSaturating(data.diaContinueCount, 1);
    data.fLeftTime = challenge::kContinueSeconds; // the same level goes on; score and target unchanged
    data.bIsPopup = false;
    SetShown(resultPanel, false);
    SetShown(failResult, false);
    SetShown(successResult, false);
    engine().time().timeScale = 1.0f;
    data.bTimeCountStart = true;
    data.SaveData();
}

void InGameButton::DiaLackPopupYes() {
    ClickSound();
    SetShown(_DiaLackPopup, false);
    SetShown(_DiaBuyPopup, true);
}

void InGameButton::DiaLackPopupNo() {
    ClickSound();
    SetShown(_DiaLackPanel, false);
}

void InGameButton::BuyPopupClose() {
    ClickSound();
    SetShown(_DiaLackPanel, false);
}

void InGameButton::BuyDiamond(int buttonkind) {
    ClickSound();
    // The host runs the purchase; a bought pack comes back through its purchase callback.
    hNetworkMessage::getInstance()->JniMessage(MSG_PURCHASE, buttonkind, 0);
}

void InGameButton::ContinueProgressEnd() {
    hDataManager::getInstance()->continueTime = 1.0f;
    SetShown(continueObj, false);
    SetShown(retryObj, true);
}
