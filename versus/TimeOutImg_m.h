#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Sequence.h"

// The versus time-out picture: from ChangeStart it swaps between "UI/1_ingame/timeout_2" and
// "UI/1_ingame/timeout_1" every six frame times, and on the seventh change opens the result panel
// through the match controller's ResultSet.
class TimeOutImg_m : public dk::Behaviour {
public:
    static constexpr int kChangesBeforeResult = 7;
    static constexpr float kFramesPerPicture = 6.0f; // the frame time * 0.1 * 60

    int changeCount = 0;
    int imageKind = 0; // which sequence runs next: 0 ImageChange2, 1 ImageChange

    void FirstFrame() override;

    void ChangeStart();

private:
    dk::Sequence ImageChange();
    dk::Sequence ImageChange2();
    void ShowPicture(const char* picture, int nextKind);
};
