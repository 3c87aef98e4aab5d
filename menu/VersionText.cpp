/*
 * Builds the label once, at creation, from the data manager's versionName.
 */
#include "menu/VersionText.h"

#include "menu/MenuUi.h"
#include "state/hDataManager.h"

void VersionText::Created() {
    menu_ui::SetText(&gameObject(), "v " + hDataManager::getInstance()->versionName);
}
