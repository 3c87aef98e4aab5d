#pragma once

#include "platform/engine/Behaviour.h"

// The waiting room's search picture: it runs along a small circle, one position unit per frame,
// while the search goes on.
class SearchMove : public dk::Behaviour {
public:
    static constexpr float kTurnPerSecond = 0.1f * 40.0f; // radians of scaled time

    bool bIsSearchingEnd = false;
    float fRotateAngle = 0.0f; // radians

    void FirstFrame() override;
    void EveryFrame() override;

    // Stops (true) or resumes (false) the run.
    void SearchingEnd(bool searching);
};
