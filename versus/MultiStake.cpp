/*
 * Looks up what a stage costs and takes it by adding the negated stake: stage 2 adds -1000 to the
 * coins.
 */
#include "versus/MultiStake.h"

#include "state/AddSaturating.h"
#include "state/hDataManager.h"

int64_t MultiStakeOf(int32_t stageKind) {
    return stageKind >= 1 && stageKind < static_cast<int32_t>(kMultiStake.size()) ? kMultiStake[stageKind]
                                                                                  : 0;
}

void TakeMultiStake(hDataManager& data) {
    AddSaturating(data.iCoin, -MultiStakeOf(data.iStageKind));
}
