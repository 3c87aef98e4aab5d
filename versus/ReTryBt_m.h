#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Sequence.h"

// The rematch button: once the opponent has asked for a rematch it pulses, growing to 1.1 and back
// every 0.2 seconds, until it is hidden. (Only x and y matter to a button; z stays 1 so that the
// button's placement never becomes a flat, non-invertible matrix.)
class ReTryBt_m : public dk::Behaviour {
public:
    static constexpr float kPulseSeconds = 0.2f; // scaled time per half pulse
    static constexpr float kPulseScale = 1.1f;

    bool RecvRematch = false; // the opponent has asked
    bool isStartCort = false; // the pulse runs

    void Enabled() override;
    void EveryFrame() override;

    // The opponent has asked for a rematch (called by the host bridge).
    void SetRecvRematch();

private:
    dk::Sequence ScaleUp();
    dk::Sequence ScaleDown();
};
