// The state of the tone service, held by the PC. The service itself (its
// ticks, the waits of a tone request, the stop) lives in platform/sound; this
// is only the data it keeps between calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

#include "host/speaker_schedule.h"

namespace vornak {

// The service's tick comes once every 2048 timer cycles while it is active.
inline constexpr TimerCycles kServicePeriod = 2048;
// The list of tones not yet begun holds at most this many.
inline constexpr std::size_t kToneListCapacity = 38;

struct ToneEntry {
  std::uint16_t divisor = 0;         // the tone sounds at kTimerHz / divisor
  std::uint16_t length_periods = 0;  // 1..65535 service periods
};

// The tone service's queue. Nothing ticks in the background: the service is
// a model that is brought up to date with the current timer cycle whenever the
// program looks at it, carrying out every tick that fell due since then.
struct ToneQueue {
  std::deque<ToneEntry> waiting;        // first in, first out; the waiting count is its size
  std::uint16_t remaining_periods = 0;  // left for the tone now sounding; 0 when none sounds
  bool active = false;                  // the tick runs: from the first queued tone to the list running dry

  TimerCycles serviceStart = 0;  // when the service became active; tick k comes at serviceStart + k periods
  std::int64_t ticksRun = 0;     // ticks carried out since serviceStart
  TimerCycles scheduleEnd = 0;   // where the last admitted tone ends: the next one starts there
};

struct SoundState {
  ToneQueue toneQueue;
};

}  // namespace vornak
