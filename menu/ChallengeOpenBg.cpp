/*
 * Looks the stage up in the menu table and copies its popup picture and price label into the view.
 */
#include "menu/ChallengeOpenBg.h"

#include "menu/MenuTables.h"
#include "menu/MenuUi.h"

void ChallengeOpenBg::SetPopup(int stageKind) {
    const menu_table::Stage* stage = menu_table::FindStage(stageKind);
    if (!stage)
        return;
    menu_ui::SetPicture(ThemaImg, stage->popupPicture);
    menu_ui::SetText(CostText, stage->priceLabel);
}
