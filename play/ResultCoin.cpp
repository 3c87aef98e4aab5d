/*
 * Shows goals times the stage rate, with the rate read once on the first frame.
 */
#include "play/ResultCoin.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"
#include "play/ChallengeTables.h"
#include "state/hDataManager.h"

#include <string>

void ResultCoin::FirstFrame() {
    text = gameObject().GetComponent<dk::Text>();
    coinBonus = challenge::CoinRate(hDataManager::getInstance()->iStageKind);
}

void ResultCoin::EveryFrame() {
    // Widened to 64 bits before multiplying, so a large goal count cannot overflow int.
    if (text)
        text->text =
            std::to_string(static_cast<int64_t>(hDataManager::getInstance()->iGoalCount) * coinBonus);
}
