/*
 * Looks for the score keeper until one is found, then writes its score; without a keeper or a text
 * element the display stays as it was.
 */
#include "play/ScoreView.h"

#include "play/DigitsFormat.h"
#include "play/GoalInCheck.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Text.h"

void ScoreView::FirstFrame() { ScoreReText(); }

void ScoreView::ScoreReText() {
    if (!_goalInCheck)
        _goalInCheck = engine().FindObjectOfType<GoalInCheck>();
    auto* text = gameObject().GetComponent<dk::Text>();
    if (!_goalInCheck || !text)
        return;
    text->text = FormatDigits(_goalInCheck->Score, 3);
}
