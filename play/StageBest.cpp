/*
 * Finds a stage's record through a table of member pointers, kind 1 at index 0 and kind 6 at index
 * 5; the returned pointer lets callers update the field in place.
 */
#include "play/StageBest.h"

#include "state/hDataManager.h"

#include <array>

namespace {
constexpr std::array<int32_t hDataManager::*, 6> kStageBest{
    &hDataManager::iStageOneMaxScore,   &hDataManager::iStageTwoMaxScore, &hDataManager::iStageThreeMaxScore,
    &hDataManager::iStageFourMaxScore, &hDataManager::iStageFiveMaxScore, &hDataManager::iStageSixMaxScore,
};
} // namespace

int32_t* StageBestScore(hDataManager& data, int stageKind) {
    if (stageKind < 1 || stageKind > static_cast<int>(kStageBest.size()))
        return nullptr;
    return &(data.*kStageBest[static_cast<size_t>(stageKind - 1)]);
}
