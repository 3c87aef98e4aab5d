/*
 * Refreshes the shared continueCost from the run's continue count and prints it; ResultDiaContinue
 * works out its charge separately from the same count.
 */
#include "play/DiaContinuePrice.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"
#include "play/ChallengeTables.h"
#include "state/hDataManager.h"

void DiaContinuePrice::Enabled() {
    hDataManager& data = *hDataManager::getInstance();
    // ContinuePrice returns 0 for this count, hence the fixed price.
    if (data.diaContinueCount == 0)
        data.continueCost = kPriceWithoutContinue;
    else if (data.diaContinueCount > 0)
        data.continueCost = challenge::ContinuePrice(data.diaContinueCount);
    // A negative count keeps the cost as it was.
    if (auto* text = gameObject().GetComponent<dk::Text>())
        text->text = hDataManager::MakeCommaNum(data.continueCost);
}
