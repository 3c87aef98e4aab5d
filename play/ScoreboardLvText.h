#pragma once

#include "play/ScoreBoard.h"
#include "play/ScoreboardNumber.h"
#include "state/hDataManager.h"

// The level number, shown while the centre shows the level picture (from the level's start to its
// first goal).
class ScoreboardLvText : public ScoreboardNumber {
protected:
    const char* OwnPicture() const override { return scoreboard_pictures::kLevel; }
    int32_t Number() const override { return hDataManager::getInstance()->iStageLevel; }
};
