#pragma once

#include "play/TimeOutBlink.h"

// The single-player court's time-out picture; its results are the level's result popup.
class TimeOutImg : public TimeOutBlink {
protected:
    void OpenResults() override;
};
