/*
 * Shows an upgrade's icon by using its current level as an index into the upgrade's icon table.
 * The subclasses differ only in the table they pass on.
 */
#include "menu/UpgradeLvIcon.h"

#include "menu/MenuTables.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "state/hDataManager.h"

BallsLvIcon::BallsLvIcon() : UpgradeLvIcon(menu_table::kBallUpgrade) {}
SizeUpLvIcon::SizeUpLvIcon() : UpgradeLvIcon(menu_table::kSizeUpgrade) {}
BonusLvIcon::BonusLvIcon() : UpgradeLvIcon(menu_table::kBonusUpgrade) {}

void UpgradeLvIcon::Created() {
    IconImage = gameObject().GetComponent<dk::Image>();
    // IconImage must be set first, because TransImage skips the sprite without it.
    TransImage();
}

void UpgradeLvIcon::TransImage() {
    const int32_t level = hDataManager::getInstance()->*m_upgrade.level;
    if (IconImage && menu_table::InTable(m_upgrade, level))
        IconImage->SetSprite(m_upgrade.icons[static_cast<size_t>(level)]);
}
