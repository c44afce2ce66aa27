/*
 * Serves the program's waits from a queue: while events are queued WaitEvent leaves the clock
 * alone, and only an empty queue lets it move time on to the deadline.
 */
#include "host/sim/sim_host.h"

#include "host/tone_log.h"
#include "host/write_signals.h"

namespace vornak {

SimHost::SimHost(const CalendarTime& start) : start_(start) { IgnoreWriteSignals(); }

HostEvent SimHost::WaitEvent(std::optional<Nanoseconds> deadline) {
  if (!keys_.empty()) {
    // A copy, since pop_front destroys the queued element.
    const HostEvent event = keys_.front();
    keys_.pop_front();
    return event;
  }
  if (!deadline) return HostEvent::Of(HostEventKind::kQuit, kInputEndedStatus);
  AdvanceTo(*deadline);
  return HostEvent::Of(HostEventKind::kTimeout);
}

void SimHost::AdvanceTo(Nanoseconds time) { now_ = std::max(now_, time); }

void SimHost::StopTones(TimerCycles at) {
  CutTones(tones_, at);
}

}  // namespace vornak
