/*
 * Starts the stage music and flies the camera rig until its local z reaches 0, then hands the
 * opening over to the start pad. actionKind carries the state: Created sets 1, which lets
 * EveryFrame move the rig, and EndSwing sets 2, which stops it.
 */
#include "versus/StartCameraMove.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "play/IngameBgm.h"
#include "services/SoundSwitch.h"
#include "state/hDataManager.h"
#include "versus/StartBlockPad_m.h"

void StartCameraMove::Created() {
    actionKind = 1;
    _Audio = gameObject().GetComponent<dk::AudioSource>();
    _bgm = engine().resources().LoadClip(StageMusicPath(hDataManager::getInstance()->iStageKind));
    if (_Audio)
        _Audio->clip = _bgm;
    sound::StartScene(nullptr, _bgm); // the music player takes it only while sound is on
}

void StartCameraMove::FirstFrame() {
    _transform = &transform();
    isStart = true;
}

void StartCameraMove::EveryFrame() {
    if (actionKind != 1)
        return;
    const float dt = engine().time().deltaTime;
    const float side = isLeft ? -kSideSpeed : kSideSpeed;
    _transform->Translate({0.0f, 0.0f, dt * kForwardSpeed}, dk::Space::Self);
    _transform->Translate({0.0f, dt * kUpSpeed, 0.0f}, dk::Space::Self);
    _transform->Translate({dt * side, 0.0f, 0.0f}, dk::Space::Self);
    // Nothing here clears isLeft again, so the sideways move turns back only once.
    if (!isLeft && _transform->localPosition.x >= kTurnX)
        isLeft = true;
    if (_camera)
        _camera->transform().Rotate({dt * kTiltSpeed, 0.0f, 0.0f}, dk::Space::Self);
    if (_transform->localPosition.z <= 0.0f)
        EndSwing();
}

void StartCameraMove::EndSwing() {
    // The last step can carry the rig past z 0 by part of a frame's travel, so it is put on the
    // exact rest point.
    _transform->SetPosition(kRestPosition);
    if (auto* pad = engine().FindObjectOfType<StartBlockPad_m>()) {
        pad->bIsMove = true;
        sound::PlayEffect(pad->StartSound);
    }
    // Set even when no pad is found, so the rig does not fly on.
    actionKind = 2;
}
