#pragma once

#include "platform/engine/Behaviour.h"

namespace dk {
class Text;
}

// The sum of the six best scores in the text on its own object, written on its first frame and not
// refreshed later.
class ChallengeTotalScore : public dk::Behaviour {
public:
    void Created() override;
    void FirstFrame() override;

private:
    dk::Text* m_text = nullptr;
};
