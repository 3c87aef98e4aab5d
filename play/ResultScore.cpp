/*
 * Finds its text and the score keeper on the first frame, then copies the score across; without
 * either it does nothing.
 */
#include "play/ResultScore.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"
#include "play/GoalInCheck.h"

#include <string>

void ResultScore::FirstFrame() {
    text = gameObject().GetComponent<dk::Text>();
    _score = engine().FindObjectOfType<GoalInCheck>();
}

void ResultScore::EveryFrame() {
    if (text && _score)
        text->text = std::to_string(_score->Score);
}
