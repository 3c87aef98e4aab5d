/*
 * Sets up the reward button on its first frame and starts the video when pressed. Here the button
 * is only ever disabled, so a video that becomes ready later does not enable it.
 */
#include "play/RewardADBt.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "services/PelvarManager.h"
#include "state/hDataManager.h"
#include "text/LocalisedPicture.h"
#include "text/LocalisedText.h"

namespace {
void SetUsable(dk::GameObject& object, bool usable) {
    if (auto* button = object.GetComponent<dk::Button>())
        button->SetInteractable(usable);
}
} // namespace

void RewardADBt::FirstFrame() {
    SetRewardPicture(gameObject().GetComponent<dk::Image>(), CurrentLanguageIndex());
    if (!hDataManager::getInstance()->bIsRewardADLoad)
        SetUsable(gameObject(), false);
}

void RewardADBt::ShowRewardAD() {
    // The ready flag is used up by the press, before the video is requested.
    hDataManager::getInstance()->bIsRewardADLoad = false;
    SetUsable(gameObject(), false);
    PelvarManager::Instance()->ShowRewardAd();
}
