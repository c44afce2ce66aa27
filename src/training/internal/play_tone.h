// The tone that marks each half stroke and each beat of a rest or the pulse
// count.
#pragma once

#include "platform/pc.h"

namespace vornak {

// Queues a tone of `frequency` Hz (rounded) for `length` tone ticks and
// returns at once, so that a wait begun next begins with the tone.
void PlayTone(Pc& pc, double frequency, double length);

}  // namespace vornak
