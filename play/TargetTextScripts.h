#pragma once

#include "play/ScoreBoard.h"
#include "play/ScoreboardNumber.h"
#include "state/hDataManager.h"

// The level's target score, shown while the centre shows the target picture.
class TargetTextScripts : public ScoreboardNumber {
protected:
    const char* OwnPicture() const override { return scoreboard_pictures::kTarget; }
    int32_t Number() const override { return hDataManager::getInstance()->iPurposeScore; }
};
