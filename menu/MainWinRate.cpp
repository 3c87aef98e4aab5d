#include "menu/MainWinRate.h"

#include "menu/MenuUi.h"
#include "state/hDataManager.h"

#include <algorithm>
#include <string>

void MainWinRate::FirstFrame() {
    const hDataManager& data = *hDataManager::getInstance();
    if (data.iMultiTotalCount <= 0) {
        menu_ui::SetText(&gameObject(), "100%");
        return;
    }
    // Single precision, as the rate has always been shown.
    const float rate =
        static_cast<float>(data.iMultiPlayWinCount) / static_cast<float>(data.iMultiTotalCount) * 100.0f;
    // More wins than matches only comes from a damaged save; keep the cast defined all the same.
    const float shown = std::clamp(rate, -2147483520.0f, 2147483520.0f);
    menu_ui::SetText(&gameObject(), std::to_string(static_cast<int>(shown)) + "%");
}
