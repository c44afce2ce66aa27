// The status panel of the workout and the pulse count: the whole screen in
// the phase's colour, the phase word and up to three counters, centred.
#pragma once

#include <cstdint>
#include <string>

#include "platform/pc.h"

namespace vornak {

// A counter of 0 leaves its line blank.
void ShowStatus(Pc& pc, float foreground, float background, const std::string& word, std::int16_t tension,
                std::int16_t repetition, std::int16_t count);

}  // namespace vornak
