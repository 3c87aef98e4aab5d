#pragma once

#include "platform/engine/Behaviour.h"

namespace dk {
class Text;
}

// The stage's best score on the result screen ("999" outside stages 1 to 6). Written each time the
// screen is shown, so a result after a continue shows the best raised at its own time-out.
class ResultMaxScoreText : public dk::Behaviour {
public:
    static constexpr const char* kNoStage = "999";

    dk::Text* text = nullptr;

    void Enabled() override;
};
