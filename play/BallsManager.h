#pragma once

#include "platform/engine/Behaviour.h"

// Remembers whether a ball is held, so that only one ball can be picked up at a time. One per
// shooting scene.
class BallsManager : public dk::Behaviour {
public:
    bool _isCatch = false; // some ball is held

    // The scene's instance: the registered one, else one found in the scene, else a new object
    // "BallsManager" carrying one. Not kept across scene loads.
    static BallsManager* Instance();

    void FirstFrame() override;
};
