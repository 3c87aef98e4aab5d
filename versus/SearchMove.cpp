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
    transform().localPosition += glm::vec3(-std::cos(fRotateAngle), std::sin(fRotateAngle), 0.0f);
    fRotateAngle += kTurnPerSecond * engine().time().deltaTime;
}

void SearchMove::SearchingEnd(bool searching) {
    bIsSearchingEnd = searching;
}
