#pragma once

#include "text/LocalisedText.h"

// The text of the menu's popup that sends the player to the coin shop, in the player's language.
class LackGoldText : public LocalisedText {
public:
    LackGoldText() : LocalisedText(lang::kLackGoldText) {}
};
