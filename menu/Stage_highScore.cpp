#include "menu/Stage_highScore.h"

#include "menu/MenuTables.h"
#include "menu/MenuUi.h"
#include "platform/ui/Button.h"
#include "state/hDataManager.h"

#include <string>

using menu_ui::SetShown;

void Stage_one_highScore::Enabled() {
    ImageSetting();
}

void Stage_one_highScore::ImageSetting() {
    menu_ui::SetText(BestScore, std::to_string(hDataManager::getInstance()->iStageOneMaxScore));
    SetShown(StageNumText, true);
}

void LockedStageButton::Enabled() {
    ImageSetting();
}

void LockedStageButton::ImageSetting() {
    const hDataManager& data = *hDataManager::getInstance();
    const int open = data.iOpenStage;
    const int score = data.*menu_table::kStages[static_cast<size_t>(m_stageKind - 1)].bestScore;
    // A stage reacts once it is bought or the next to buy, also when a cloud copy opened it while
    // the menu was on screen; stage 2 always reacts.
    if (dk::Button* button = StageButton())
        button->SetEnabled(m_stageKind == 2 || open >= m_stageKind - 1);
    if (open >= m_stageKind) {
        ShowBestScore(score);
        return;
    }
    if (m_stageKind == 2)
        return; // not bought: the scene's own look stays
    if (open < m_stageKind - 1)
        return; // stops reacting; its look is not changed
    // The next stage to buy.
    SetShown(bestScore, false);
    SetShown(StageNumText, false);
    SetShown(openPrice, true);
    menu_ui::SetPicture(&gameObject(), menu_table::kUnlockButtonPicture);
}

dk::Button* LockedStageButton::StageButton() const {
    return gameObject().GetComponentInParent<dk::Button>();
}

void LockedStageButton::ShowBestScore(int score) {
    SetShown(bestScore, true);
    SetShown(StageNumText, true);
    SetShown(openPrice, false);
    menu_ui::SetText(bestScore, std::to_string(score));
    menu_ui::SetPicture(&gameObject(), menu_table::kScoreButtonPicture);
}
