// The status panel of the workout and the pulse count: the whole screen in
// the phase's colour, the phase word and up to three counters, centred.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/pc.h"

namespace vornak {

// A counter of 0 leaves its line blank.
void ShowStatus(Pc& pc, float foreground, float background, const std::string& word, std::int16_t tension,
                std::int16_t repetition, std::int16_t count);

// The row of the status panel that shows a strap's heart rate (--heart-rate
// only): two rows below the counters.
inline constexpr std::int16_t kHeartRateRow = 20;

// "HEART RATE - 132", or "HEART RATE - --" without a rate, centred on its
// row in the panel's colours; the cursor stays where it was.
void ShowHeartRate(Pc& pc, std::optional<std::int16_t> beatsPerMinute);

}  // namespace vornak
