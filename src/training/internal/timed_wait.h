// The wait of a half stroke: whole seconds on the time of day, cut short by a
// key.
#pragma once

#include <cstdint>

#include "platform/pc.h"

namespace vornak {

// Waits until the time of day has moved on by `seconds`, or until a key,
// which it takes. The mark is fixed when the wait begins: a wake-up without a
// key leaves it where it is, and a clock that jumps past it (the machine
// slept) ends the wait at once. Measures across midnight.
void TimedWait(Pc& pc, std::int16_t seconds);

}  // namespace vornak
