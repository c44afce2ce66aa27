// The system clock tick: 65536 timer cycles (54.925 ms), on a fixed grid from
// the program's start. Sleeps count these ticks and the time of day steps
// once per tick.
#pragma once

#include <cstdint>

#include "host/speaker_schedule.h"

namespace vornak {

inline constexpr TimerCycles kClockTickCycles = 65536;

// Whole ticks that have come by `now` (a tick that falls on `now` has come).
inline std::int64_t ClockTicksAt(TimerCycles now) { return now / kClockTickCycles; }

// The instant of tick number `tick` (tick 0 is the program's start).
inline TimerCycles ClockTickInstant(std::int64_t tick) { return tick * kClockTickCycles; }

}  // namespace vornak
