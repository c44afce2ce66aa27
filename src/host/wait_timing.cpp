/*
 * Works out blink phases by whole-number division of the time, without stored state.
 */
#include "host/wait_timing.h"

#include <algorithm>

namespace vornak {

bool BlinkVisibleAt(Nanoseconds now) { return (now / kBlinkHalfPeriod) % 2 == 0; }

std::optional<Nanoseconds> NextBlinkChange(Nanoseconds now, bool blinks) {
  if (!blinks) return std::nullopt;
  // Later than `now` even on a change: 266,666,667 gives 533,333,334.
  return (now / kBlinkHalfPeriod + 1) * kBlinkHalfPeriod;
}

std::optional<Nanoseconds> Earliest(std::optional<Nanoseconds> a, std::optional<Nanoseconds> b) {
  if (!a) return b;
  if (!b) return a;
  return std::min(*a, *b);
}

}  // namespace vornak
