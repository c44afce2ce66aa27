// The audio stream's sample grid on the program's timer axis: sample n sits
// at n / 48000 s after the instant the timer read 0. Conversions are exact
// integer arithmetic, so the grid never drifts against the timer.
#pragma once

#include <cstdint>

#include "host/speaker_schedule.h"

namespace vornak {

inline constexpr std::int64_t kSampleHz = 48000;

// An instant on the sample grid: the last whole sample at or before it, and
// how far past that sample it lies, in samples (0 <= fraction < 1).
struct SamplePosition {
  std::int64_t whole = 0;
  double fraction = 0.0;
};

// Where a buffer of the sound device lies on the sample grid: its first frame
// plays the program's sample position `first`, each later frame `rate`
// samples further on. A rate a little off 1 lets the stream follow a device
// clock that runs fast or slow without ever skipping or repeating a sample.
struct StreamStretch {
  SamplePosition first;
  double rate = 1.0;
};

// The last whole sample at or before timer cycle `cycles` (cycles >= 0).
// Whole seconds are split off first so the products stay far inside 64 bits.
inline std::int64_t SampleAtCycle(TimerCycles cycles) {
  const std::int64_t seconds = cycles / kTimerHz;
  const std::int64_t rest = cycles % kTimerHz;
  return seconds * kSampleHz + rest * kSampleHz / kTimerHz;
}

// Timer cycle `cycles` placed exactly on the sample grid (cycles >= 0).
inline SamplePosition SamplePositionOfCycle(TimerCycles cycles) {
  const std::int64_t seconds = cycles / kTimerHz;
  const std::int64_t scaled = cycles % kTimerHz * kSampleHz;
  return {seconds * kSampleHz + scaled / kTimerHz,
          static_cast<double>(scaled % kTimerHz) / static_cast<double>(kTimerHz)};
}

// The first timer cycle at or after sample `sample` (sample >= 0).
inline TimerCycles CycleAtSample(std::int64_t sample) {
  const std::int64_t seconds = sample / kSampleHz;
  const std::int64_t rest = sample % kSampleHz;
  return seconds * kTimerHz + (rest * kTimerHz + kSampleHz - 1) / kSampleHz;
}

// The last whole timer cycle at `nanoseconds` after the timer read 0 (>= 0).
inline TimerCycles CycleAtNanoseconds(std::int64_t nanoseconds) {
  constexpr std::int64_t kPerSecond = 1'000'000'000;
  return nanoseconds / kPerSecond * kTimerHz + nanoseconds % kPerSecond * kTimerHz / kPerSecond;
}

}  // namespace vornak
