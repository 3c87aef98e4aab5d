#include "versus/SearchMove.h"

#include "platform/engine/Engine.h"

#include <cmath>

void SearchMove::FirstFrame() {
    bIsSearchingEnd = false;
    fRotateAngle = 0.0f;
}

void SearchMove::EveryFrame() {
    if (bIsSearchingEnd)
        return;
    // One position unit per 1/60 s, so the circle keeps its size at any frame rate.
    const float step = dk::ReferenceFrames(engine().time().deltaTime);
    transform().localPosition += glm::vec3(-std::cos(fRotateAngle), std::sin(fRotateAngle), 0.0f) * step;
    fRotateAngle += kTurnPerSecond * engine().time().deltaTime;
}

void SearchMove::SearchingEnd(bool searching) {
    bIsSearchingEnd = searching;
}
