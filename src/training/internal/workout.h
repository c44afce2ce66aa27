// The paced workout: repetitions of strokes, each half stroke marked by a
// tone, a rower picture and a screen colour, with counted rests between.
#pragma once

#include <cstdint>

#include "host/heart_rate_source.h"
#include "platform/pc.h"
#include "storage/rower_image.h"

namespace vornak {

// What a workout's minutes and rate come to: the strokes of a repetition
// (rate x work minutes), the length of a half stroke in whole seconds, the
// 4-second cycles of a rest, and the rower's step along the course a stroke.
struct WorkoutPacing {
  float strokesReal = 0.0f;
  std::int16_t halfPeriod = 0;  // seconds
  std::int16_t restCycles = 0;
  double step = 0.0;  // pixels
};

// A profile never set up has rate 0: no strokes, and nothing to divide.
WorkoutPacing PacingOf(std::int16_t repetitions, float work, std::int16_t rest, std::int16_t rate);

// The strokes each repetition rows: strokesReal rounded.
std::int16_t StrokesOf(const WorkoutPacing& pacing);

// Image A is the drive picture (shown in each first half of a stroke), image
// B the return picture (each second half, and after the workout). Leaves the
// colours at 7 on 0 and the last image B on the strip.
// With a strap (`heartRate`), every status shows its rate too.
void RunWorkout(Pc& pc, std::int16_t repetitions, float work, std::int16_t rest, std::int16_t tension,
                std::int16_t rate, const RowerImage& imageA, const RowerImage& imageB,
                HeartRateSource* heartRate = nullptr);

}  // namespace vornak
