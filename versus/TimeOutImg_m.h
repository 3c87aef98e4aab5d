#pragma once

#include "play/TimeOutBlink.h"

// The versus time-out picture; its results are the match's result panel.
class TimeOutImg_m : public TimeOutBlink {
protected:
    void OpenResults() override;
};
