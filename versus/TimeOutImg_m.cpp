/*
 * Opens the match's results through the MultiManager; without one nothing happens.
 */
#include "versus/TimeOutImg_m.h"

#include "platform/engine/Engine.h"
#include "versus/MultiManager.h"

void TimeOutImg_m::OpenResults() {
    if (auto* controller = engine().FindObjectOfType<MultiManager>())
        controller->ResultSet();
}
