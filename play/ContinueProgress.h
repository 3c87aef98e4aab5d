#pragma once

#include "platform/engine/Behaviour.h"

namespace dk {
class GameObject;
}

// The countdown bar of the continue offer: a filled image that empties by kStep every 60-Hz frame's
// worth of real time (it runs on while the game is paused), so the offer lasts 501/60 s at any frame
// rate, and stands still while the diamond-shortage layer is up. When it is empty the match
// controller ends the offer.
class ContinueProgress : public dk::Behaviour {
public:
    static constexpr float kStep = 0.002f; // of a full bar per 1/60 s: 501/60 s from full, then the end

    dk::GameObject* _diaLackPanel = nullptr;
    dk::GameObject* _ButtonSound = nullptr; // its audio source plays the click

    void EveryFrame() override;

    // The offer's close button (and the Back key): the bar is emptied, so the offer ends two frames later.
    void ContinueCloseBt();
};
