// The paced workout: repetitions of strokes, each half stroke marked by a
// tone, a rower picture and a screen colour, with counted rests between.
#pragma once

#include <cstdint>

#include "platform/pc.h"
#include "storage/rower_image.h"

namespace vornak {

// Queues a tone of `frequency` Hz (rounded) for `length` tone ticks and
// returns at once.
void PlayTone(Pc& pc, double frequency, double length);

// Waits until the time of day has moved on by `seconds`, or until a key,
// which it takes. Measures across midnight.
void TimedWait(Pc& pc, std::int16_t seconds);

// Leaves the colours at 7 on 0 and the last image B on the strip.
void RunWorkout(Pc& pc, std::int16_t repetitions, float work, std::int16_t rest, std::int16_t tension,
                std::int16_t rate, const RowerImage& imageA, const RowerImage& imageB);

}  // namespace vornak
