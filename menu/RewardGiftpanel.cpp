/*
 * Copies iUUIDRewardDiaNum into the text at each enabling, so the count must be stored before the
 * panel is shown.
 */
#include "menu/RewardGiftpanel.h"

#include "menu/MenuUi.h"
#include "platform/engine/GameObject.h"
#include "state/hDataManager.h"

#include <string>

void RewardGiftpanel::Enabled() {
    menu_ui::SetText(RewardDiaText, std::to_string(hDataManager::getInstance()->iUUIDRewardDiaNum));
}
