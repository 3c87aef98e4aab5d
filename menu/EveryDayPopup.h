#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Sequence.h"

#include <array>

namespace dk {
class GameObject;
}

// The daily-reward popup. When it is first shown it marks the days of the cycle up to today's and
// then pops the marks in one after another: quickly for past days, more slowly for today's, which
// is tinted yellow.
class EveryDayPopup : public dk::Behaviour {
public:
    static constexpr int kMarks = 7;

    std::array<dk::GameObject*, kMarks> GotIt{}; // one mark per day of the cycle, each with an image
    int everydayNum = 0;                         // the day shown
    bool isFinish = true;                        // the mark animation is idle
    int GotItnum = 0;                            // the mark being animated

    void Created() override;
    void EveryFrame() override;

private:
    dk::Sequence GotItMark();
    float ShrinkRate(int mark) const; // per second
};
