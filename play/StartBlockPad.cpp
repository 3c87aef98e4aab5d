/*
 * Keeps the pad still until a sequence has waited, then turns it each frame until its angle enters
 * the stop window. m_iIsMoveState is the handover between the two: the sequence sets -1, the frame
 * update sets it back to 0.
 */
#include "play/StartBlockPad.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "services/SoundSwitch.h"
#include "state/hDataManager.h"

void StartBlockPad::FirstFrame() {
    m_iIsMoveState = 0;
    m_tTransform = &transform();
    StartSequence("startMove", startMove());
    StartSound = gameObject().GetComponent<dk::AudioSource>();
}

dk::Sequence StartBlockPad::startMove() {
    co_await dk::WaitSeconds{kWaitSeconds};
    sound::PlayEffect(StartSound);
    m_iIsMoveState = -1;
}

void StartBlockPad::EveryFrame() {
    if (m_iIsMoveState != -1)
        return;
    const float dt = engine().time().deltaTime;
    m_tTransform->Rotate({dt * kSwingPerFrameAt60 * 60.0f, 0.0f, 0.0f}, dk::Space::Self);
    const float angleX = m_tTransform->EulerAngles().x; // 0..360
    // From 280 degrees at 1.5 per frame, the 61st step gives 371.5, read as 11.5.
    if (angleX >= kStopFromDegrees && angleX <= kStopToDegrees) {
        m_iIsMoveState = 0;
        hDataManager::getInstance()->bTimeCountStart = true;
        gameObject().SetActive(false);
    }
}
