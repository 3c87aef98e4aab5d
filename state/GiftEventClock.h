#pragma once

// The two clocks of the menu's rewards, computed with whole dates and times of the local clock: the
// gift, due ten minutes after its last receipt, and the double-coin event, which runs for thirty
// minutes up to its stored end. Used when the save is loaded and by the menu's countdowns.

#include "platform/engine/Services.h"

#include <cstdint>
#include <optional>

class hDataManager;

namespace gift_clock {

inline constexpr long long kGiftWaitSeconds = 600; // ten minutes from the last receipt

// Seconds until the gift is due, 0 to 600; 0 when it is due. A receipt that lies after now (none
// yet, which the year-3000 mark says, or a clock set back past it) or names no real moment makes the
// gift due, so the countdown never shows more than the ten minutes.
long long SecondsLeft(const hDataManager& data, const dk::DateTime& now);

} // namespace gift_clock

namespace event_clock {

inline constexpr long long kEventSeconds = 30 * 60; // length of a double-coin event

// The stored end of the event as seconds of the local clock, or nothing when the six fields name
// no real moment.
std::optional<long long> End(const hDataManager& data);

// Seconds from now to the stored end, unbounded: above kEventSeconds when the clock stands before the
// event's start, negative after its end; nothing without a real end.
std::optional<long long> SecondsToEnd(const hDataManager& data, const dk::DateTime& now);

// Seconds the event still runs, 0 to kEventSeconds: 0 after its end, without a real end, and while
// the clock stands before its start (the end less thirty minutes).
long long SecondsLeft(const hDataManager& data, const dk::DateTime& now);

// Stores the end into the six end fields (no save of its own).
void SetEnd(hDataManager& data, const dk::DateTime& end);

} // namespace event_clock

// A stored moment that names a real date and time (years 1 to 9999).
bool IsRealMoment(const dk::DateTime& t);
