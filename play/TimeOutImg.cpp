/*
 * Looks the controller up at each call; without one nothing opens.
 */
#include "play/TimeOutImg.h"

#include "platform/engine/Engine.h"
#include "play/InGameButton.h"

void TimeOutImg::OpenResults() {
    if (auto* controller = engine().FindObjectOfType<InGameButton>())
        controller->ResultSet();
}
