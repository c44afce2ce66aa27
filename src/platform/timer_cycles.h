// Conversions between the host's nanoseconds and the PC timer's cycles. Both
// split off whole seconds first so the products stay well inside 64 bits.
#pragma once

#include "host/host.h"
#include "host/speaker_schedule.h"

namespace vornak {

inline constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;

// The last whole timer cycle reached at `time` (time >= 0).
inline TimerCycles CyclesAt(Nanoseconds time) {
  const std::int64_t seconds = time.count() / kNanosecondsPerSecond;
  const std::int64_t rest = time.count() % kNanosecondsPerSecond;
  return seconds * kTimerHz + rest * kTimerHz / kNanosecondsPerSecond;
}

// The first nanosecond at which CyclesAt() reads `cycles` or more (cycles >= 0).
inline Nanoseconds TimeOfCycle(TimerCycles cycles) {
  const std::int64_t seconds = cycles / kTimerHz;
  const std::int64_t rest = cycles % kTimerHz;
  return Nanoseconds(seconds * kNanosecondsPerSecond + (rest * kNanosecondsPerSecond + kTimerHz - 1) / kTimerHz);
}

}  // namespace vornak
