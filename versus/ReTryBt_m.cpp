/*
 * Turns a rematch request into an endless pulse: EveryFrame starts ScaleUp once, and from then on
 * ScaleUp and ScaleDown start each other.
 */
#include "versus/ReTryBt_m.h"

#include "platform/engine/Engine.h"

void ReTryBt_m::Enabled() {
    RecvRematch = false;
    isStartCort = false;
}

void ReTryBt_m::EveryFrame() {
    // isStartCort stays true until the next Enabled, so a repeated request cannot start a second
    // pulse beside the first.
    if (!RecvRematch || isStartCort)
        return;
    RecvRematch = false;
    isStartCort = true;
    StartSequence("ScaleUp", ScaleUp());
}

void ReTryBt_m::SetRecvRematch() {
    RecvRematch = true;
}

dk::Sequence ReTryBt_m::ScaleUp() {
    co_await dk::WaitSeconds{kPulseSeconds};
    transform().localScale = {kPulseScale, kPulseScale, 1.0f};
    StartSequence("ScaleDown", ScaleDown());
}

dk::Sequence ReTryBt_m::ScaleDown() {
    co_await dk::WaitSeconds{kPulseSeconds};
    transform().localScale = {1.0f, 1.0f, 1.0f};
    StartSequence("ScaleUp", ScaleUp());
}
