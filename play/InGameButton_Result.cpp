// The choice between the success and the fail result when the time-out blinking ends.

#include "platform/engine/Engine.h"
#include "play/GoalInCheck.h"
#include "play/InGameButton.h"
#include "state/hDataManager.h"

using challenge::SetShown;

void InGameButton::ResultSet() {
    SetShown(_TimeOutPanel, false);
    if (!_score)
        return; // no score keeper in the scene: no result to judge
    // A score equal to the target has reached it.
    if (_score->Score < hDataManager::getInstance()->iPurposeScore)
        SetFailResult();
    else
        SetSuccessResult();
}

void InGameButton::SetSuccessResult() {
    engine().time().timeScale = 0.0f;
    hDataManager::getInstance()->bIsPopup = true;
    SetShown(resultPanel, true);
    SetShown(failResult, false);
    SetShown(successResult, true);
}

void InGameButton::SetFailResult() {
    hDataManager& data = *hDataManager::getInstance();
    engine().time().timeScale = 0.0f;
    data.bIsPopup = true;
    data.continueTime = 1.0f; // a full countdown bar
    SetShown(resultPanel, true);
    SetShown(failResult, true);
    SetShown(continueObj, true);
    SetShown(retryObj, false);
    SetShown(successResult, false);
}
