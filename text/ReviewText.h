#pragma once

#include "text/LocalisedText.h"

// The text of the menu's review request, in the player's language.
class ReviewText : public LocalisedText {
public:
    ReviewText() : LocalisedText(lang::kReviewText) {}
};
