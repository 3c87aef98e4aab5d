#pragma once

#include "text/LocalisedText.h"

// The text of the single-player scene's retry confirmation, in the player's language.
class RetryText : public LocalisedText {
public:
    RetryText() : LocalisedText(lang::kRetryText) {}
};
