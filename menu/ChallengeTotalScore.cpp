/*
 * Finds the text on creation and writes the total on the first frame; without a text it does
 * nothing.
 */
#include "menu/ChallengeTotalScore.h"

#include "menu/MenuTables.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"
#include "state/hDataManager.h"

#include <string>

void ChallengeTotalScore::Created() {
    m_text = gameObject().GetComponent<dk::Text>();
}

void ChallengeTotalScore::FirstFrame() {
    if (m_text)
        m_text->text = std::to_string(menu_table::TotalBestScore(*hDataManager::getInstance()));
}
