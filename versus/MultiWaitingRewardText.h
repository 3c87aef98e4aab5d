#pragma once

#include "platform/engine/Behaviour.h"

namespace dk {
class Text;
}

// The prize label of the waiting room: what a win of the chosen stage pays.
class MultiWaitingRewardText : public dk::Behaviour {
public:
    dk::Text* text = nullptr; // the text of its own object when the scene sets none

    // The prize label of iStageKind, the event's during the double-coin event; a stage outside 1..6
    // leaves the label as it is.
    void TextSet();
};
