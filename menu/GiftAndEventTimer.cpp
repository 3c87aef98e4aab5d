/*
 * Runs two countdowns against the engine's clock, both on fields of the shared game state. The
 * gift side counts down until it sets bIsGiftTime and rests while that flag stays set. The event
 * side keeps the seconds left at the previous frame, so that a clock set back cannot lengthen a
 * running event; at zero it clears bIsEventTime and hides the event's objects.
 */
#include "menu/GiftAndEventTimer.h"

#include "menu/MenuUi.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Text.h"
#include "state/GiftEventClock.h"
#include "state/hDataManager.h"

#include <cstdio>
#include <string>

namespace {

std::string TwoDigits(long long n) {
    char text[24];
    std::snprintf(text, sizeof text, "%02lld", n);
    return text;
}

} // namespace

void GiftAndEventTimer::FirstFrame() {
    hDataManager& data = *hDataManager::getInstance();
    data.bIsEventTime = event_clock::SecondsLeft(data, engine().clock().Now()) > 0;
    ShowEvent(data.bIsEventTime);
}

void GiftAndEventTimer::EveryFrame() {
    GiftCountdown();
    EventCountdown();
}

void GiftAndEventTimer::GiftCountdown() {
    hDataManager& data = *hDataManager::getInstance();
    if (data.bIsGiftTime)
        return;
    const long long left = gift_clock::SecondsLeft(data, engine().clock().Now());
    if (left <= 0) {
        data.iGiftTime_min = 10;
        data.iGiftTime_sec = 0;
        data.bIsGiftTime = true; // due; the text keeps its last value
        return;
    }
    data.iGiftTime_min = static_cast<int32_t>(left / 60);
    data.iGiftTime_sec = static_cast<int32_t>(left % 60);
    menu_ui::SetText(_giftTime, TwoDigits(data.iGiftTime_min) + ":" + TwoDigits(data.iGiftTime_sec));
}

void GiftAndEventTimer::EventCountdown() {
    hDataManager& data = *hDataManager::getInstance();
    if (!data.bIsEventTime) {
        // Forgotten so that a later event with more time left is not taken for a clock set back.
        m_eventLeft.reset();
        return;
    }
    const dk::DateTime now = engine().clock().Now();
    long long left = event_clock::SecondsToEnd(data, now).value_or(0);
    if (m_eventLeft && left > *m_eventLeft) {
        // The clock was set back: the event keeps the time it had left, and its stored end moves
        // so that the next visit and the next start agree.
        left = *m_eventLeft;
        // With 600 seconds left and the clock moved back an hour, left would read 4200; it stays
        // 600 and the end becomes now plus 600.
        event_clock::SetEnd(data, dk::DateTime::FromSeconds(now.ToSeconds() + left));
        data.SaveData();
    }
    // On the first frame there is no earlier value to compare with, so only this check catches an
    // overlong time.
    if (left > event_clock::kEventSeconds)
        left = 0; // the clock stands before the event's start
    m_eventLeft = left;
    const long long minutes = left / 60; // whole minutes left
    const long long seconds = left % 60;
    if (_EventTimerBox)
        if (auto* text = _EventTimerBox->GetComponentInChildren<dk::Text>(true))
            text->text = std::to_string(minutes) + ":" + std::to_string(seconds);
    if (left <= 0) {
        data.bIsEventTime = false;
        m_eventLeft.reset();
        ShowEvent(false);
    }
}

void GiftAndEventTimer::ShowEvent(bool shown) {
    menu_ui::SetShown(_EventTimerBox, shown);
    menu_ui::SetShown(_EventDoubleImg, shown);
}
