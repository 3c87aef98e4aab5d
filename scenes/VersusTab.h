#pragma once

namespace scenes {

struct MainMenuParts;

// The main menu's versus tab (its tab button, the tab with the six stage entries) and the waiting
// panel over the menu: the player's picture and flag, the opponent's half with the search picture,
// the prize of the stage and the cancel button. Registers the coin template "Prefabs/coinImg".
void BuildVersusTab(MainMenuParts& parts);

} // namespace scenes
