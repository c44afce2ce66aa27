#include "platform/sound/tone_queue.h"

#include <algorithm>
#include <cmath>

#include "platform/program_end.h"
#include "platform/sound/internal/tone_arguments.h"
#include "platform/sound/internal/tone_service.h"

namespace vornak {
namespace {

// At most one tone waits and the sounding one, if any, is in its last period.
bool MayGoOn(const ToneQueue& queue) { return queue.waiting.size() <= 1 && queue.remaining_periods <= 1; }

bool ListHasRoom(const ToneQueue& queue) { return queue.waiting.size() < kToneListCapacity; }

void CheckBreak(Pc& pc) {
  if (pc.BreakPending()) EndByBreak(pc);
}

// Blocks until `condition` holds of the tone queue, from the instant `from`,
// acting on a break that arrives meanwhile. Returns the instant at which the
// request goes on. A wake-up that comes late still goes on at the instant it
// waited for: the condition may hold for one service period only, and a late
// host must not cost the program a whole tone; only the program resumes late.
TimerCycles WaitForQueue(Pc& pc, QueueCondition condition, TimerCycles from) {
  ToneQueue& queue = pc.sound().toneQueue;
  TimerCycles now = from;
  for (;;) {
    RunServiceTicks(queue, now);
    const TimerCycles goOn = FirstInstantWhen(queue, now, condition);
    if (goOn <= now) return now;
    pc.Wait(goOn);
    CheckBreak(pc);
    now = std::min(pc.Now(), goOn);
  }
}

void Stop(Pc& pc) {
  StopService(pc.sound().toneQueue);
  pc.host().StopTones(pc.Now());
}

}  // namespace

void QueueTone(Pc& pc, std::int16_t frequency, double length) {
  if (std::signbit(length)) Fail(message::kIllegalFunctionCall);
  if (length == 0.0) {
    Stop(pc);
    return;
  }
  const std::uint16_t periods = TonePeriods(length);
  if (periods == 0) return;
  CheckBreak(pc);
  const TimerCycles turn = WaitForQueue(pc, MayGoOn, pc.Now());
  // The wait above leaves at most one tone waiting, so the list always has
  // room here; the PC's service keeps the check all the same.
  const TimerCycles now = WaitForQueue(pc, ListHasRoom, turn);
  const std::uint16_t divisor = ToneDivisor(frequency);
  pc.host().SoundTone(AdmitTone(pc.sound().toneQueue, now, ToneEntry{divisor, periods}));
}

TimerCycles ToneRequestGoOn(Pc& pc) {
  ToneQueue& queue = pc.sound().toneQueue;
  const TimerCycles now = pc.Now();
  RunServiceTicks(queue, now);
  return FirstInstantWhen(queue, now, MayGoOn);
}

}  // namespace vornak
