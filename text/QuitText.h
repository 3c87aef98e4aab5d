#pragma once

#include "text/LocalisedText.h"

// The text of the menu's quit popup, in the player's language.
class QuitText : public LocalisedText {
public:
    QuitText() : LocalisedText(lang::kQuitText) {}
};
