#pragma once

#include <cstdint>

class hDataManager;

// The best score kept for a stage (iStageOneMaxScore .. iStageSixMaxScore for stage kinds 1 to 6), or
// null for any other kind.
int32_t* StageBestScore(hDataManager& data, int stageKind);
