/*
 * Writes the stage level once at creation, so a later change of level does not reach this text.
 */
#include "play/ResultSuccessTopText.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"
#include "state/hDataManager.h"

#include <string>

void ResultSuccessTopText::Created() {
    text = gameObject().GetComponent<dk::Text>();
    if (text)
        text->text = std::to_string(hDataManager::getInstance()->iStageLevel);
}
