// What frames a workout: the countdowns of beeps, the 15 seconds of pulse
// counting and the question for the beats counted.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "host/heart_rate_source.h"

#include "platform/pc.h"

namespace vornak {

// `message` on a red screen and n pairs of beeps; leaves the colours at 7 on 0.
// With a strap its rate stands under the message, in the message's colours,
// so that the rower sees the strap work before the first stroke.
void Countdown(Pc& pc, std::int16_t n, const std::string& message, HeartRateSource* heartRate = nullptr);
void DoubleBeep(Pc& pc, std::int16_t first, std::int16_t second);
// Fifteen one-second steps on brown, a blip each. With a strap, each step
// shows its rate too, and the count returns the strap's beats from the
// first step to the end of the fifteenth, rounded: none without a strap,
// when the strap gave no count, when it lies outside 1 to 60, or when a key
// was typed meanwhile (the rower counts by hand then).
std::optional<std::int16_t> CountPulse(Pc& pc, HeartRateSource* heartRate = nullptr);
// '# BEATS =? ': the beats counted in 15 seconds, 1 to 60 (a pulse of 4 to
// 240 a minute); any other answer, an empty one too, is asked again. A
// strap's count is typed into the answer, to be taken with Enter or erased.
std::int16_t AskBeats(Pc& pc, std::optional<std::int16_t> strapBeats = std::nullopt);

}  // namespace vornak
