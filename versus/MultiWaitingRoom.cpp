/*
 * Tells the host of a search as soon as it is created, and writes the player's two texts behind
 * fixed prefixes.
 */
#include "versus/MultiWaitingRoom.h"

#include "menu/MenuUi.h"
#include "versus/MSG_KIND.h"
#include "versus/hNetworkMessage.h"

void MultiWaitingRoom::Created() {
    hNetworkMessage::getInstance()->JniMessage(MSG_MULTIGAME, 0, 0);
}

void MultiWaitingRoom::MyIdChange(const std::string& str) {
    menu_ui::SetText(MyIdText, "MyID : " + str);
}

void MultiWaitingRoom::MyNationChange(const std::string& str) {
    menu_ui::SetText(MyNationText, "MyNation : " + str);
}
