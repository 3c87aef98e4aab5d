#include "menu/InappListener.h"

#include "state/hDataManager.h"
#include "versus/hNetworkMessage.h"

#include <string>

void InappListener::OnPurchaseSuccess(const dk::InappProduct& product) {
    const auto& codes = hDataManager::getInstance()->sInappCodeList;
    for (size_t index = 0; index < codes.size(); ++index)
        if (codes[index] == product.productId) {
            // One crediting rule for both paths: the host's purchase report by pack index.
            hNetworkMessage::getInstance()->RecvInappPurchase(std::to_string(index));
            return;
        }
}
