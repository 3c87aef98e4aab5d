#pragma once

#include "text/LocalisedText.h"

// The text of the diamond-shortage question of the result screen, in the player's language.
class DiaLackText : public LocalisedText {
public:
    DiaLackText() : LocalisedText(lang::kDiaLackText) {}
};
