// What frames a workout: the countdowns of beeps, the 15 seconds of pulse
// counting and the question for the beats counted.
#pragma once

#include <cstdint>
#include <string>

#include "platform/pc.h"

namespace vornak {

// `message` on a red screen and n pairs of beeps; leaves the colours at 7 on 0.
void Countdown(Pc& pc, std::int16_t n, const std::string& message);
void DoubleBeep(Pc& pc, std::int16_t first, std::int16_t second);
// Fifteen one-second steps on brown, a blip each.
void CountPulse(Pc& pc);
// '# BEATS =? ': the beats counted in 15 seconds, 1 to 60 (a pulse of 4 to
// 240 a minute); any other answer, an empty one too, is asked again.
std::int16_t AskBeats(Pc& pc);

}  // namespace vornak
