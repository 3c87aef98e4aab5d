#pragma once

#include <array>
#include <cstdint>

class hDataManager;

// Coins a versus match costs, by stage 1..6 (index 0 unused).
inline constexpr std::array<int64_t, 7> kMultiStake = {0, 500, 1000, 5000, 50000, 500000, 5000000};

// The stake of the stage, or 0 for a value outside 1..6.
int64_t MultiStakeOf(int32_t stageKind);
// Takes the stake of iStageKind from iCoin (nothing for a stage outside 1..6). No save.
void TakeMultiStake(hDataManager& data);
