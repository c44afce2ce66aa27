// The tone service as a model: the periodic tick of the PC's tone service,
// carried out lazily. Instead of a real tick every service period, the queue
// is brought up to a given timer cycle by working out what the ticks due by
// then did; the instants at which a waiting request may go on follow from the
// same arithmetic. All instants are timer cycles since the program started.
#pragma once

#include "host/speaker_schedule.h"
#include "platform/sound_state.h"

namespace vornak {

// Carries out every tick that comes at or before `now`: a tick that falls on
// `now` has happened.
void RunServiceTicks(ToneQueue& queue, TimerCycles now);

// A condition a request waits for. It may look only at the waiting count and
// at whether remaining is at most 1 (FirstInstantWhen skips the ticks in
// between that change neither).
using QueueCondition = bool (*)(const ToneQueue& queue);

// The first instant at or after `now` at which `holds` is true, for a queue
// brought up to `now`. A tick instant when the condition waits for a tick;
// `now` when it holds already. An inactive queue never changes: `now`.
TimerCycles FirstInstantWhen(const ToneQueue& queue, TimerCycles now, QueueCondition holds);

// Appends `entry` as one step, at `now` (the queue brought up to it). An
// inactive service starts: its first tick comes one service period after
// `now`, so the tone begins there. Returns the tone's place on the speaker
// schedule: it begins where the tones before it end.
ScheduledTone AdmitTone(ToneQueue& queue, TimerCycles now, ToneEntry entry);

// The stop: the list, the waiting count and remaining emptied, the speaker
// off, the service inactive.
void StopService(ToneQueue& queue);

}  // namespace vornak
