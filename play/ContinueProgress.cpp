/*
 * Drains the shared continueTime, copies it to the image and, once it is below zero, hands over to
 * InGameButton::ContinueProgressEnd, which refills it to 1.
 */
#include "play/ContinueProgress.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "play/InGameButton.h"
#include "services/SoundSwitch.h"
#include "state/hDataManager.h"

void ContinueProgress::EveryFrame() {
    hDataManager& data = *hDataManager::getInstance();
    if (data.continueTime >= 0.0f) {
        if (challenge::IsShown(_diaLackPanel))
            return; // the bar stands still under the shortage layer
        data.continueTime -= kStep * dk::ReferenceFrames(engine().time().unscaledDeltaTime);
        if (auto* bar = gameObject().GetComponent<dk::Image>())
            bar->fillAmount = data.continueTime;
    } else if (auto* controller = engine().FindObjectOfType<InGameButton>()) {
        controller->ContinueProgressEnd();
    }
}

void ContinueProgress::ContinueCloseBt() {
    sound::PlayClick(_ButtonSound ? _ButtonSound->GetComponent<dk::AudioSource>() : nullptr);
    // Zero still passes the >= 0 test, so one more frame takes it below zero and the frame after
    // that ends the offer.
    hDataManager::getInstance()->continueTime = 0.0f;
}
