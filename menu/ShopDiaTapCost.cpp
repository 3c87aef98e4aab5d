/*
 * Pairs price texts with sInappCodeList by position: codes[0] prices Buy1Cost. With fewer than six
 * codes the remaining texts stay as they are, and codes past the sixth are ignored.
 */
#include "menu/ShopDiaTapCost.h"

#include "menu/MenuUi.h"
#include "platform/store/InappManager.h"
#include "state/hDataManager.h"

void ShopDiaTapCost::FirstFrame() {
    const auto& codes = hDataManager::getInstance()->sInappCodeList;
    dk::GameObject* costs[] = {Buy1Cost, Buy2Cost, Buy3Cost, Buy4Cost, Buy5Cost, Buy6Cost};
    for (size_t i = 0; i < std::size(costs) && i < codes.size(); ++i)
        menu_ui::SetText(costs[i], dk::InappManager::Instance().GetPrice(codes[i]));
}
