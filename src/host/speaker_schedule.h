// The speaker as the tone service drives it: a list of tones on exact
// instants. The platform produces it; hosts turn it into sound or a log.
#pragma once

#include <cstdint>

namespace vornak {

// Instants and durations in PC timer cycles (1193182 per second) since the
// program started. Using the timer's own unit keeps the tone service exact.
using TimerCycles = std::int64_t;
inline constexpr std::int64_t kTimerHz = 1193182;

struct ScheduledTone {
  TimerCycles start = 0;
  TimerCycles end = 0;        // exclusive; a stop may later cut it shorter
  std::uint16_t divisor = 0;  // the tone sounds at kTimerHz / divisor
};

}  // namespace vornak
