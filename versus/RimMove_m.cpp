/*
 * Dresses the player's rim and, once the score is high enough, sweeps it to and fro around
 * _rimCenter. The home position is read again every moving frame, so the bounds follow the marker
 * if it is moved.
 */
#include "versus/RimMove_m.h"

#include "platform/engine/Engine.h"
#include "play/GoalInCheck.h"
#include "state/hDataManager.h"
#include "versus/OppRimTexture.h"

#include <cmath>

void RimMove_m::Created() {
    _transform = &transform();
    DressRimForLevel(gameObject(), hDataManager::getInstance()->iRimSizeUP);
}

void RimMove_m::FirstFrame() {
    _score = engine().FindObjectOfType<GoalInCheck>();
    _moveDirection = engine().random().Range(0, 2);
}

void RimMove_m::EveryFrame() {
    if (!_score || !_rimCenter || _score->Score < kMoveFromScore)
        return;
    saveCenter = _rimCenter->transform().Position();
    const float step = 2.0f * hDataManager::getInstance()->fRimSpeed * engine().time().deltaTime;
    _transform->Translate({_moveDirection == 0 ? step : -step, 0.0f, 0.0f}, dk::Space::World);
    const float x = _transform->Position().x;
    // The side reached decides the direction, instead of a toggle, so a rim still beyond the bound
    // on the next frame does not turn round again. With home at x 0, reaching 1.25 sets 1 and the
    // rim heads left.
    if (x >= saveCenter.x + kSwing)
        _moveDirection = 1;
    else if (x <= saveCenter.x - kSwing)
        _moveDirection = 0;
    if (std::abs(_transform->Position().x - saveCenter.x) <= kSnap)
        _transform->SetPosition(saveCenter);
}
