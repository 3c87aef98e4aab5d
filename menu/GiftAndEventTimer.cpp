#include "menu/GiftAndEventTimer.h"

#include "menu/MenuUi.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Text.h"
#include "state/hDataManager.h"

#include <cstdio>
#include <optional>
#include <string>

namespace {

constexpr long long kGiftWaitSeconds = 600;

// The stored end of the event as seconds of the local clock, or nothing when the six fields name
// no real moment (such an event counts as over).
std::optional<long long> EventEnd(const hDataManager& d) {
    const dk::DateTime end{d.iEventEnd_Year, d.iEventEnd_Month, d.iEventEnd_Day,
                           d.iEventEnd_hour, d.iEventEnd_min,   d.iEventEnd_sec};
    if (end.year < 1 || end.year > 9999 || end.month < 1 || end.month > 12 || end.day < 1 || end.day > 31)
        return std::nullopt;
    const long long seconds = end.ToSeconds();
    if (!(dk::DateTime::FromSeconds(seconds) == end)) // 31 April, 25 o'clock ...
        return std::nullopt;
    return seconds;
}

std::string TwoDigits(long long n) {
    char text[24];
    std::snprintf(text, sizeof text, "%02lld", n);
    return text;
}

} // namespace

void GiftAndEventTimer::FirstFrame() {
    hDataManager& data = *hDataManager::getInstance();
    const std::optional<long long> end = EventEnd(data);
    data.bIsEventTime = end && engine().clock().Now().ToSeconds() < *end;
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
    // Counted by day of the month, hour, minute and second: month and year do not enter.
    const dk::DateTime now = engine().clock().Now();
    const long long elapsed =
        ((now.day * 24LL + now.hour) - (data.iGiftRecv_Day * 24LL + data.iGiftRecv_hour)) * 3600LL +
        (now.minute - static_cast<long long>(data.iGiftRecv_min)) * 60LL + now.second - data.iGiftRecv_sec;
    if (elapsed >= kGiftWaitSeconds) {
        data.iGiftTime_min = 10;
        data.iGiftTime_sec = 0;
        data.bIsGiftTime = true; // due; the text keeps its last value
        return;
    }
    const long long left = kGiftWaitSeconds - elapsed;
    data.iGiftTime_min = static_cast<int32_t>(left / 60);
    data.iGiftTime_sec = static_cast<int32_t>(left % 60);
    menu_ui::SetText(_giftTime, TwoDigits(data.iGiftTime_min) + ":" + TwoDigits(data.iGiftTime_sec));
}

void GiftAndEventTimer::EventCountdown() {
    hDataManager& data = *hDataManager::getInstance();
    if (!data.bIsEventTime)
        return;
    const std::optional<long long> end = EventEnd(data);
    const long long left = end ? *end - engine().clock().Now().ToSeconds() : 0;
    const long long minutes = left / 60; // whole minutes left; both parts truncate toward zero
    const long long seconds = left % 60;
    if (_EventTimerBox)
        if (auto* text = _EventTimerBox->GetComponentInChildren<dk::Text>(true))
            text->text = std::to_string(minutes) + ":" + std::to_string(seconds);
    if (minutes <= 0 && seconds <= 0) {
        data.bIsEventTime = false;
        ShowEvent(false);
    }
}

void GiftAndEventTimer::ShowEvent(bool shown) {
    menu_ui::SetShown(_EventTimerBox, shown);
    menu_ui::SetShown(_EventDoubleImg, shown);
}
