/*
 * Looks up the current stage's best score whenever the object is enabled.
 */
#include "play/ResultMaxScoreText.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"
#include "play/StageBest.h"
#include "state/hDataManager.h"

#include <string>

void ResultMaxScoreText::Enabled() {
    text = gameObject().GetComponent<dk::Text>();
    if (!text)
        return;
    hDataManager& data = *hDataManager::getInstance();
    // Null when the stage kind has no best score, hence the fallback text.
    const int32_t* best = StageBestScore(data, data.iStageKind);
    text->text = best ? std::to_string(*best) : kNoStage;
}
