/*
 * Switches its own object off at the first frame, not at creation.
 */
#include "versus/OppIcon.h"

#include "platform/engine/GameObject.h"

void OppIcon::FirstFrame() {
    gameObject().SetActive(false);
}
