// SleepSeconds: a wait counted in system clock ticks that the first key-down
// cuts short.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/pc.h"

namespace vornak {

// The ticks a sleep of `seconds` lasts: 18 x s + s / 5, the fifth rounded up
// for a remainder of 3 or 4 (1 -> 18, 2 -> 36, 3 -> 55). None for 0, negative
// and 131072 or more: such a sleep has no time limit.
std::optional<std::int32_t> SleepTicks(std::int32_t seconds);

// When a sleep of `seconds` begun at `now` ends by the clock: counting starts
// with the first tick after `now`, and the N-th tick ends it, so it lasts
// more than N - 1 and at most N ticks. None: it waits for a key.
std::optional<TimerCycles> SleepDeadline(TimerCycles now, std::int32_t seconds);

// Waits until the sleep's deadline or the first key-down, whichever comes
// first. Every key counts: characters, scan codes, Shift, Ctrl or Alt alone,
// Ctrl+Break. The key is left in the buffer for the next read (a break stays
// pending); a key already waiting in the buffer when the sleep begins does not
// end it.
void SleepSeconds(Pc& pc, std::int32_t seconds);

}  // namespace vornak
