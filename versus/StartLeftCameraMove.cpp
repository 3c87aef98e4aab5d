/*
 * Makes one timed turn, started by FirstFrame and ended by the stop angle.
 */
#include "versus/StartLeftCameraMove.h"

#include "platform/engine/Engine.h"

void StartLeftCameraMove::FirstFrame() {
    _transform = &transform();
    bIsStart = true;
}

void StartLeftCameraMove::EveryFrame() {
    if (!bIsStart)
        return;
    _transform->Rotate({0.0f, engine().time().deltaTime * kTurnSpeed, 0.0f}, dk::Space::World);
    // Tested after the turn: from a start at 0 the first step reads just under 360, whereas 0
    // itself would already count as the end.
    if (_transform->LocalEulerAngles().y <= kStopAngle)
        bIsStart = false;
}
