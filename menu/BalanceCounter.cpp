/*
 * Writes a balance into the text on the same object, with the amount supplied by the subclass
 * through Amount. Reading the coins can also write: a negative balance is flipped in the shared
 * game state and saved before it is shown.
 */
#include "menu/BalanceCounter.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"
#include "state/hDataManager.h"

#include <limits>

void BalanceCounter::FirstFrame() {
    m_text = gameObject().GetComponent<dk::Text>();
    Show();
}

void BalanceCounter::EveryFrame() {
    Show();
}

void BalanceCounter::Show() {
    // Without a text, Amount is not called either, so a negative coin balance stays unrepaired.
    if (!m_text)
        return;
    const std::string text = hDataManager::MakeCommaNum(Amount());
    if (m_text->text != text)
        m_text->text = text;
}

int64_t CoinText::Amount() {
    hDataManager& data = *hDataManager::getInstance();
    if (data.iCoin < 0) {
        // The most negative balance has no positive counterpart; it becomes the largest one.
        data.iCoin = data.iCoin == std::numeric_limits<int64_t>::min() ? std::numeric_limits<int64_t>::max()
                                                                       : -data.iCoin;
        data.SaveData();
    }
    return data.iCoin;
}

int64_t DiaText::Amount() {
    return hDataManager::getInstance()->iDiamond;
}
