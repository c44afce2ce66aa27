// The tone log of the hosts that write their tones down (the simulator, the
// web page's test mode): every tone that sounded, cut where a stop cut it,
// one line a tone, "START END HZ" (seconds since the start with 6 decimals,
// and 1193182 / divisor with 2).
#pragma once

#include <string>
#include <vector>

#include "host/speaker_schedule.h"

namespace vornak {

// The tone service's stop at `at`: tones from then on never sounded, and one
// that sounds then ends there.
void CutTones(std::vector<ScheduledTone>& tones, TimerCycles at);

std::string ToneLogLine(const ScheduledTone& tone);

}  // namespace vornak
