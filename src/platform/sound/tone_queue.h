// QueueTone, the program's one way to sound the speaker, and the stop at the
// program's end. A request never waits for its own tone: it returns as soon
// as at most one tone waits and the one sounding is in its last service
// period, so the program runs up to two tones ahead of what is heard. The
// tones admitted go to the host as the speaker schedule.
#pragma once

#include <cstdint>

#include "platform/pc.h"

namespace vornak {

// A tone of `frequency` Hz lasting `length` tone ticks (33 service periods,
// 56.64 ms, each), in this order:
// - a negative length (-0.0 included) ends the program with "Illegal function
//   call"; a length of 0 is the stop: the sounding tone is cut at once and the
//   waiting ones are thrown away; nothing else is looked at;
// - a length that rounds above 65535 fails; one giving no service period
//   (length x 22 at most one half) does nothing at all;
// - a pending break ends the program through the break end, before the wait
//   and on every wake during it; keys typed meanwhile go to the buffer;
// - the wait: until at most one tone waits and remaining is at most 1 (and
//   the 38-entry list has room);
// - then the frequency: 0 and 37..32767 are accepted, others fail;
// - the tone is appended; an idle service starts and sounds it one service
//   period later.
void QueueTone(Pc& pc, std::int16_t frequency, double length);

// The instant at or after now at which a tone request made now would go on,
// from the current state of the queue (for measuring the real waits).
TimerCycles ToneRequestGoOn(Pc& pc);

}  // namespace vornak
