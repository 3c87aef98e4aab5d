/*
 * Swings the pad once StartCameraMove has set bIsMove, then lets the match clock run.
 */
#include "versus/StartBlockPad_m.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "state/hDataManager.h"

void StartBlockPad_m::FirstFrame() {
    bIsMove = false;
    _transform = &transform();
    StartSound = gameObject().GetComponent<dk::AudioSource>();
}

void StartBlockPad_m::EveryFrame() {
    if (!bIsMove)
        return;
    _transform->Rotate({engine().time().deltaTime * kSwingSpeed, 0.0f, 0.0f}, dk::Space::Self);
    const float angle = _transform->EulerAngles().x; // 0..360
    // The angle advances in steps, 1.5 degrees at 60 frames per second, so the stop is a band 9
    // degrees wide and not one exact value.
    if (angle < kStopFromDegrees || angle > kStopToDegrees)
        return;
    bIsMove = false;
    hDataManager::getInstance()->bTimeCountStart = true;
    if (OppStage)
        OppStage->SetActive(false);
}
