/*
 * Ties the button on this object to the flag bIsRewardADLoad: the first frame reads it, and a
 * press clears it and disables the button before PelvarManager is asked for the video.
 */
#include "services/RewardADBt_Main.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "services/PelvarManager.h"
#include "state/hDataManager.h"

void RewardADBt_Main::FirstFrame() {
    if (!hDataManager::getInstance()->bIsRewardADLoad)
        if (dk::Button* button = OwnButton())
            button->SetInteractable(false);
}

void RewardADBt_Main::ShowRewardAD() {
    hDataManager::getInstance()->bIsRewardADLoad = false;
    if (dk::Button* button = OwnButton())
        button->SetInteractable(false);
    PelvarManager::Instance()->ShowRewardAd();
}

dk::Button* RewardADBt_Main::OwnButton() const {
    return gameObject().GetComponent<dk::Button>();
}
