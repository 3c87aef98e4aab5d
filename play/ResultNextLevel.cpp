/*
 * Writes the upcoming target when the result is enabled, leaving the text as it was if the clock
 * is still running or no score keeper is found.
 */
#include "play/ResultNextLevel.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"
#include "play/ChallengeTables.h"
#include "play/GoalInCheck.h"
#include "state/hDataManager.h"

#include <string>

void ResultNextLevel::Enabled() {
    text = (LevelText ? LevelText : &gameObject())->GetComponent<dk::Text>();
    hDataManager& data = *hDataManager::getInstance();
    if (!text || data.fLeftTime > kClockOut)
        return;
    const GoalInCheck* score = engine().FindObjectOfType<GoalInCheck>();
    if (!score)
        return;
    // The same strict test as in ResultSet: 30 points against a target of 30 is a success.
    const bool failed = score->Score < data.iPurposeScore;
    const int32_t target =
        failed ? challenge::TargetOfLevel(data.iStageLevel) : challenge::TargetAfterLevel(data.iStageLevel);
    text->text = std::to_string(target);
}
