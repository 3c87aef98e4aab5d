/*
 * Fills the view from the stage's table row, whose bestScore is a member pointer selecting that
 * stage's score in the game state.
 */
#include "menu/ChallengeStartBg.h"

#include "menu/MenuTables.h"
#include "menu/MenuUi.h"
#include "state/hDataManager.h"

#include <string>

void ChallengeStartBg::SetPopup(int stageKind) {
    const menu_table::Stage* stage = menu_table::FindStage(stageKind);
    if (!stage)
        return;
    menu_ui::SetPicture(themaImg, stage->popupPicture);
    menu_ui::SetText(HighScoreText, std::to_string(hDataManager::getInstance()->*stage->bestScore));
}
