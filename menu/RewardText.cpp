/*
 * Reads the device identifier once, on the first frame; an identifier set later does not reach the
 * text.
 */
#include "menu/RewardText.h"

#include "menu/MenuUi.h"
#include "platform/engine/GameObject.h"
#include "state/ValueText.h"
#include "state/hDataManager.h"

#include <string>

void RewardText::FirstFrame() {
    const std::string& uuid = hDataManager::getInstance()->uuid;
    std::string code;
    // The length test comes first, so an empty or one-character identifier is never split.
    if (uuid.size() > 1 && FifthDashGroup(uuid, code))
        menu_ui::SetText(&gameObject(), code);
}
