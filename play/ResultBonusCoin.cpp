/*
 * Shows the upgrade's extra coins; the stage rate and bonus fraction are read once on the first
 * frame, and only the goal count is followed live.
 */
#include "play/ResultBonusCoin.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"
#include "play/ChallengeTables.h"
#include "state/hDataManager.h"

#include <string>

void ResultBonusCoin::FirstFrame() {
    text = gameObject().GetComponent<dk::Text>();
    hDataManager& data = *hDataManager::getInstance();
    coinBonus = challenge::CoinRate(data.iStageKind);
    // Fills BonusPercent, which EveryFrame then uses.
    challenge::BonusFractionOf(data.iBonusCoinUP, BonusPercent);
}

void ResultBonusCoin::EveryFrame() {
    if (text)
        text->text = "+ " + std::to_string(challenge::ScaledCoins(hDataManager::getInstance()->iGoalCount,
                                                                  coinBonus, BonusPercent));
}
