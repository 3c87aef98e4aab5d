/*
 * Copies the chosen stage's prize label from the payout table into a text component, which is
 * looked up on first need and then kept.
 */
#include "versus/MultiWaitingRewardText.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"
#include "state/hDataManager.h"
#include "versus/MultiPayout.h"

#include <string>

void MultiWaitingRewardText::TextSet() {
    if (!text)
        text = gameObject().GetComponent<dk::Text>();
    const hDataManager& data = *hDataManager::getInstance();
    const std::string_view label = MultiPrizeLabel(data.iStageKind, data.bIsEventTime);
    if (text && !label.empty())
        text->text = std::string(label);
}
