#pragma once

#include "platform/engine/Behaviour.h"

namespace dk {
class Text;
}

// The level reached, on the success result; written when it is created.
class ResultSuccessTopText : public dk::Behaviour {
public:
    dk::Text* text = nullptr;

    void Created() override;
};
