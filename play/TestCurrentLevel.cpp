/*
 * Takes the number from hDataManager once, so a later change of level does not reach the label.
 */
#include "play/TestCurrentLevel.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"
#include "state/hDataManager.h"

#include <string>

void TestCurrentLevel::FirstFrame() {
    if (auto* text = gameObject().GetComponent<dk::Text>())
        text->text = "StageLevel : " + std::to_string(hDataManager::getInstance()->iStageLevel);
}
