#include "training/internal/timed_wait.h"

#include <algorithm>

#include "platform/console/key_poll.h"
#include "platform/sound/clock.h"
#include "platform/sound/clock_ticks.h"

namespace vornak {
namespace {

constexpr double kSecondsPerDay = 86400.0;

// Seconds since `start` as the clock reads at tick `tick`, across midnight.
double ElapsedAtTick(const Pc& pc, std::int64_t tick, float start) {
  const double elapsed = SecondsSinceMidnightAt(pc.startTime(), ClockTickInstant(tick)) - start;
  return elapsed < 0 ? elapsed + kSecondsPerDay : elapsed;
}

// The first tick after `from` at which the clock, read since it showed
// `start`, has moved on by `seconds`.
TimerCycles MarkInstant(const Pc& pc, TimerCycles from, float start, std::int16_t seconds) {
  const std::int64_t current = ClockTicksAt(from);
  const std::int64_t estimate = current + seconds * kTimerHz / kClockTickCycles - 2;
  std::int64_t tick = std::max(current + 1, estimate);
  while (ElapsedAtTick(pc, tick, start) < seconds) ++tick;
  return ClockTickInstant(tick);
}

}  // namespace

void TimedWait(Pc& pc, std::int16_t seconds) {
  const TimerCycles called = pc.Now();
  const float start = SecondsSinceMidnight(pc);
  // The mark is fixed once: whatever wakes the program meanwhile without a
  // key (a modifier, a break held for the next tone) changes nothing of it.
  // A clock that jumps past it, as after the machine slept, ends the wait.
  const TimerCycles mark = seconds > 0 ? MarkInstant(pc, called, start, seconds) : called;
  for (;;) {
    const bool keyTaken = !PollKey(pc).empty();
    if (keyTaken || pc.Now() >= mark) return;
    pc.Wait(mark);
  }
}

}  // namespace vornak
