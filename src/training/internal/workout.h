// The paced workout: repetitions of strokes, each half stroke marked by a
// tone, a rower picture and a screen colour, with counted rests between.
#pragma once

#include <cstdint>

#include "platform/pc.h"
#include "storage/rower_image.h"

namespace vornak {

// Image A is the drive picture (shown in each first half of a stroke), image
// B the return picture (each second half, and after the workout). Leaves the
// colours at 7 on 0 and the last image B on the strip.
void RunWorkout(Pc& pc, std::int16_t repetitions, float work, std::int16_t rest, std::int16_t tension,
                std::int16_t rate, const RowerImage& imageA, const RowerImage& imageB);

}  // namespace vornak
