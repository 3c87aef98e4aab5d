#pragma once

// The menu's two uses of the consent service: whether the consent button is offered, and showing the
// consent form again.
namespace menu_consent {

// Consent applies to this player (the consent button is shown).
bool IsEU();
// Shows the consent form again, with no continuation.
void Show();

} // namespace menu_consent
