#pragma once

#include "platform/engine/Behaviour.h"

namespace dk {
class GameObject;
}

// The sign-in button: the signed-out picture while signed in, the sign-in picture otherwise; the
// shown one is the button's target picture.
class GooSignBt : public dk::Behaviour {
public:
    dk::GameObject* gooSignInImg = nullptr;
    dk::GameObject* gooSignOutImg = nullptr;

    void FirstFrame() override { Refresh(); }
    void EveryFrame() override { Refresh(); }

private:
    void Refresh();
};
