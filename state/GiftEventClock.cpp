/*
 * Works out how long the gift wait and the double-coin event still have to run, from six stored
 * date fields each and a time passed in by the caller. Stored fields are first checked by
 * IsRealMoment and only then converted to seconds and subtracted. Nothing here reads the system
 * clock, and only SetEnd changes the record.
 */
#include "state/GiftEventClock.h"

#include "state/hDataManager.h"

#include <algorithm>

namespace {

// 2000 is a leap year and 1900 is not.
bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

} // namespace

bool IsRealMoment(const dk::DateTime& t) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be checked before it indexes kDays.
    if (t.year < 1 || t.year > 9999 || t.month < 1 || t.month > 12)
        return false;
    const int days = kDays[t.month - 1] + (t.month == 2 && IsLeapYear(t.year) ? 1 : 0);
    return t.day >= 1 && t.day <= days && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 &&
           t.second >= 0 && t.second <= 59;
}

namespace gift_clock {

long long SecondsLeft(const hDataManager& data, const dk::DateTime& now) {
    const dk::DateTime receipt{data.iGiftRecv_Year, data.iGiftRecv_Month, data.iGiftRecv_Day,
                               data.iGiftRecv_hour, data.iGiftRecv_min,   data.iGiftRecv_sec};
    if (!IsRealMoment(receipt))
        return 0;
    const long long elapsed = now.ToSeconds() - receipt.ToSeconds();
    // A negative elapsed time would push the result above 600.
    if (elapsed < 0)
        return 0;
    // Four minutes after the receipt, 600 - 240 leaves 360 seconds.
    return std::max(0LL, kGiftWaitSeconds - elapsed);
}

} // namespace gift_clock

namespace event_clock {

std::optional<long long> End(const hDataManager& data) {
    const dk::DateTime end{data.iEventEnd_Year, data.iEventEnd_Month, data.iEventEnd_Day,
                           data.iEventEnd_hour, data.iEventEnd_min,   data.iEventEnd_sec};
    if (!IsRealMoment(end))
        return std::nullopt;
    return end.ToSeconds();
}

std::optional<long long> SecondsToEnd(const hDataManager& data, const dk::DateTime& now) {
    const std::optional<long long> end = End(data);
    if (!end)
        return std::nullopt;
    return *end - now.ToSeconds();
}

long long SecondsLeft(const hDataManager& data, const dk::DateTime& now) {
    const std::optional<long long> left = SecondsToEnd(data, now);
    // Exactly 1800 seconds left counts as running, the event's first second; 1801 is still before
    // it.
    if (!left || *left <= 0 || *left > kEventSeconds)
        return 0;
    return *left;
}

void SetEnd(hDataManager& data, const dk::DateTime& end) {
    data.iEventEnd_Year = end.year;
    data.iEventEnd_Month = end.month;
    data.iEventEnd_Day = end.day;
    data.iEventEnd_hour = end.hour;
    data.iEventEnd_min = end.minute;
    data.iEventEnd_sec = end.second;
}

} // namespace event_clock
