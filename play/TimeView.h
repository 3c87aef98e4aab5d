#pragma once

#include "platform/engine/Behaviour.h"

// The whole seconds left on the level clock on a text element, with at least two digits ("09").
class TimeView : public dk::Behaviour {
public:
    void FirstFrame() override;
    void EveryFrame() override;

private:
    void ShowTime();
    long long _shownSeconds = 0;
    bool _shown = false; // _shownSeconds is on the text
};
