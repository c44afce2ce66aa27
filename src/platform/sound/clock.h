// The time of day and today's date as the program reads them: the wall-clock
// time at the program's start plus the whole system clock ticks since then,
// so the time steps once per tick (about 0.055 s) and the date moves on at
// midnight.
#pragma once

#include <cstdint>
#include <string>

#include "host/host.h"
#include "platform/pc.h"
#include "platform/sound/calendar_days.h"

namespace vornak {

struct TimeOfDay {
  CalendarDate date;
  int hours = 0, minutes = 0, seconds = 0, hundredths = 0;
};

// The clock at `now` for a program started at `start`: the start in
// hundredths of a second plus the time of the last whole tick, in whole
// hundredths (tick k lies k x 65536 / 1193182 s after the start).
TimeOfDay TimeOfDayAt(const CalendarTime& start, TimerCycles now);

// (((hours x 60 + minutes) x 60 + seconds) x 100 + hundredths) / 100 in
// single precision: 0 to 86399.99 (stored as 86399.9921875), 0 again at
// midnight.
float SecondsSinceMidnight(Pc& pc);
// The same reading as the clock shows it at `now`.
float SecondsSinceMidnightAt(const CalendarTime& start, TimerCycles now);

// Today as "MM-DD-YYYY" (07-15-1990); the year as 19 or 20 and its last two
// digits.
std::string CurrentDateText(Pc& pc);

}  // namespace vornak
