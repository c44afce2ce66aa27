#include "platform/sound/internal/tone_service.h"

#include <algorithm>

namespace vornak {
namespace {

// The second half of a tick: the sounding tone has ended (or none sounded).
// The next tone begins on this same tick, so queued tones leave no gap.
void TakeNextTone(ToneQueue& queue) {
  if (queue.waiting.empty()) {
    queue.active = false;
    return;
  }
  const ToneEntry next = queue.waiting.front();
  queue.waiting.pop_front();
  queue.remaining_periods = next.length_periods;
}

// Carries out `count` ticks, a sounding tone's periods in one step.
void RunTicks(ToneQueue& queue, std::int64_t count) {
  while (count > 0 && queue.active) {
    if (queue.remaining_periods > 0) {
      const std::int64_t step = std::min<std::int64_t>(count, queue.remaining_periods);
      queue.remaining_periods = static_cast<std::uint16_t>(queue.remaining_periods - step);
      queue.ticksRun += step;
      count -= step;
      if (queue.remaining_periods == 0) TakeNextTone(queue);
    } else {
      ++queue.ticksRun;
      --count;
      TakeNextTone(queue);
    }
  }
}

TimerCycles TickInstant(const ToneQueue& queue, std::int64_t tick) {
  return queue.serviceStart + tick * kServicePeriod;
}

}  // namespace

void RunServiceTicks(ToneQueue& queue, TimerCycles now) {
  if (!queue.active || now < queue.serviceStart) return;
  const std::int64_t due = (now - queue.serviceStart) / kServicePeriod - queue.ticksRun;
  RunTicks(queue, due);
}

TimerCycles FirstInstantWhen(const ToneQueue& queue, TimerCycles now, QueueCondition holds) {
  if (holds(queue) || !queue.active) return now;
  ToneQueue ahead = queue;
  while (!holds(ahead) && ahead.active) {
    // Remaining counting down from 2 or more to 2 changes nothing a condition
    // sees: go straight to the tick that leaves the last period.
    RunTicks(ahead, ahead.remaining_periods >= 2 ? ahead.remaining_periods - 1 : 1);
  }
  return TickInstant(ahead, ahead.ticksRun);
}

ScheduledTone AdmitTone(ToneQueue& queue, TimerCycles now, ToneEntry entry) {
  TimerCycles start = queue.scheduleEnd;
  if (!queue.active) {
    queue.active = true;
    queue.serviceStart = now;
    queue.ticksRun = 0;
    queue.remaining_periods = 0;
    start = now + kServicePeriod;
  }
  queue.waiting.push_back(entry);
  queue.scheduleEnd = start + entry.length_periods * kServicePeriod;
  return {start, queue.scheduleEnd, entry.divisor};
}

void StopService(ToneQueue& queue) {
  queue.waiting.clear();
  queue.remaining_periods = 0;
  queue.active = false;
}

}  // namespace vornak
