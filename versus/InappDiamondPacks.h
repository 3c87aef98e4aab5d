#pragma once

#include <array>
#include <cstdint>

// Diamonds credited for the store's diamond packs, by pack index 0..5.
inline constexpr std::array<int32_t, 6> kInappDiamondPack = {500, 1250, 2750, 6000, 16250, 35000};
