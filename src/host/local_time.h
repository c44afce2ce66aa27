// The wall clock as the PC's calendar and time of day, for the real hosts.
#pragma once

#include <chrono>

#include "host/host.h"

namespace vornak {

// `instant` in the local time zone, to the hundredth of a second.
CalendarTime LocalTimeOf(std::chrono::system_clock::time_point instant);

// The local time zone's offset from UTC at `instant`, in minutes (+120 for
// UTC+02:00).
int UtcOffsetMinutesOf(std::chrono::system_clock::time_point instant);

}  // namespace vornak
