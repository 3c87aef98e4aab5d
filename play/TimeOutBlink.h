#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/Time.h"

// The blinking time-out picture of both courts: from ChangeStart it swaps between
// "UI/1_ingame/timeout_2" and "UI/1_ingame/timeout_1" every 0.1 s of scaled time (six frames at
// 60 frames per second, at any frame rate), and on the seventh change of the scene hands over to the results
// (OpenResults). The count is only reset when the scene starts, so a second time-out after a continue changes
// the picture once.
class TimeOutBlink : public dk::Behaviour {
public:
    static constexpr int kChangesBeforeResult = 7;
    static constexpr float kSecondsPerPicture = 6.0f * dk::kReferenceFrame; // scaled seconds
    static constexpr const char* kPicture1 = "UI/1_ingame/timeout_1";
    static constexpr const char* kPicture2 = "UI/1_ingame/timeout_2";

    int changeCount = 0; // picture changes made so far in this scene
    int imageKind = 0;   // which sequence runs next: 0 ImageChange2, 1 ImageChange

    void FirstFrame() override;

    void ChangeStart();

protected:
    // The match controller's ResultSet.
    virtual void OpenResults() = 0;

private:
    dk::Sequence ImageChange();
    dk::Sequence ImageChange2();
    // One change: the picture, the count and the next kind; then either the results or the next change.
    void ShowPicture(const char* picture, int nextKind);
};
