/*
 * Picks a shop picture by upgrade level, once. The base class runs the steps, while each subclass
 * supplies a level field of hDataManager and the table that level indexes.
 */
#include "play/SmallUpgradeIcon.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "state/hDataManager.h"

#include <array>

namespace {
constexpr std::array<const char*, 4> kBallPictures = {
    "UI/3_shop/shop_up_ball_lv0", "UI/3_shop/shop_up_ball_lv1", "UI/3_shop/shop_up_ball_lv2",
    "UI/3_shop/shop_up_ball_max"};
constexpr std::array<const char*, 4> kSizePictures = {
    "UI/3_shop/shop_up_size_lv0", "UI/3_shop/shop_up_size_lv1", "UI/3_shop/shop_up_size_lv2",
    "UI/3_shop/shop_up_size_max"};
// Two entries longer than the other tables, so the max picture sits at level 5 here and at level 3
// there.
constexpr std::array<const char*, 6> kBonusPictures = {
    "UI/3_shop/shop_up_coin_lv0", "UI/3_shop/shop_up_coin_lv1", "UI/3_shop/shop_up_coin_lv2",
    "UI/3_shop/shop_up_coin_lv3", "UI/3_shop/shop_up_coin_lv4", "UI/3_shop/shop_up_coin_max"};
} // namespace

void SmallUpgradeIcon::FirstFrame() {
    if (!IconImage)
        IconImage = gameObject().GetComponent<dk::Image>();
    const std::span<const char* const> pictures = Pictures();
    const int32_t level = Level(*hDataManager::getInstance());
    // The limit comes from the subclass's own table, and negative levels are turned away before
    // the cast to size_t would make them huge.
    if (!IconImage || level < 0 || level >= static_cast<int32_t>(pictures.size()))
        return;
    IconImage->SetSprite(pictures[static_cast<size_t>(level)]);
}

int32_t smallBallUpIcon::Level(const hDataManager& data) const {
    return data.iBallNumUP;
}
std::span<const char* const> smallBallUpIcon::Pictures() const {
    // The span stays valid after the return because the table has static storage.
    return kBallPictures;
}

int32_t smallSizeUpIcon::Level(const hDataManager& data) const {
    return data.iRimSizeUP;
}
std::span<const char* const> smallSizeUpIcon::Pictures() const {
    return kSizePictures;
}

int32_t smallBonusUpIcon::Level(const hDataManager& data) const {
    return data.iBonusCoinUP;
}
std::span<const char* const> smallBonusUpIcon::Pictures() const {
    return kBonusPictures;
}
