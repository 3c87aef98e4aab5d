/*
 * Uses each of the opponent's upgrade levels as an index into the icons of that upgrade.
 */
#include "versus/UpgradeIcons.h"

#include "menu/MenuTables.h"
#include "platform/ui/Image.h"
#include "state/hDataManager.h"

namespace versus_ui {

namespace {
void ShowLevel(dk::Image* icon, const menu_table::Upgrade& upgrade, int32_t level) {
    // The table check has to come before the cast, because a negative level converted to size_t
    // would become a huge index.
    if (icon && menu_table::InTable(upgrade, level))
        icon->SetSprite(upgrade.icons[static_cast<size_t>(level)]);
}
} // namespace

void ShowOpponentUpgradeIcons(const hDataManager& data, dk::Image* ball, dk::Image* size, dk::Image* bonus) {
    ShowLevel(ball, menu_table::kBallUpgrade, data.iOppBallUp);
    ShowLevel(size, menu_table::kSizeUpgrade, data.iOppRimUp);
    ShowLevel(bonus, menu_table::kBonusUpgrade, data.iOppBonusUp);
}

} // namespace versus_ui
