#pragma once

#include "text/LocalisedText.h"

// The text of the single-player scene's exit confirmation, in the player's language.
class ExitText : public LocalisedText {
public:
    ExitText() : LocalisedText(lang::kExitText) {}
};
