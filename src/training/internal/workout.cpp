/*
 * Turns minutes and rate into counts, then plays them out stroke by stroke. RunWorkout takes its
 * numbers from PacingOf, and each half stroke moves or swaps the picture, shows the status and
 * strap rate, sounds a tone and waits. Rest fills the gap between repetitions, while the position
 * x runs on across them.
 */
#include "training/internal/workout.h"

#include "platform/console/text_console.h"
#include "platform/graphics/blit.h"
#include "platform/pc_colours.h"
#include "platform/sound/numeric_conversions.h"
#include "platform/sound/sleep.h"
#include "platform/sound/tone_queue.h"
#include "screens/course_strip.h"
#include "screens/status_panel.h"
#include "training/internal/play_tone.h"
#include "training/internal/strap_rate_line.h"
#include "training/internal/timed_wait.h"

namespace vornak {
namespace {

constexpr double kCourseLength = 570.0;  // pixels the rower travels

void Blit(Pc& pc, double x, const RowerImage& image) {
  BlitImage(pc, static_cast<float>(x), course_strip::kRowerTop, image);
}

// Two sleeps of 2 seconds make the 4-second cycle that PacingOf divides a rest by, so the two must
// change together. The status counts down to 1; with 0 cycles nothing is shown.
void Rest(Pc& pc, std::int16_t tension, std::int16_t repetition, std::int16_t cycles, StrapRateLine& strapRate) {
  for (int c = cycles; c >= 1; --c) {
    const auto cycle = static_cast<std::int16_t>(c);
    ShowStatus(pc, pc_colour::kBrightWhite, pc_colour::kCyan, "REST", tension, repetition, cycle);
    strapRate.Show();
    PlayTone(pc, 100, 1);
    SleepSeconds(pc, 2);
    ShowStatus(pc, pc_colour::kBrightWhite, pc_colour::kLightBlue, "REST", tension, repetition, cycle);
    strapRate.Show();
    PlayTone(pc, 100, 1);
    SleepSeconds(pc, 2);
  }
}

}  // namespace

// With 4 repetitions, 3 minutes of work, 1 of rest and rate 10, this gives 30 strokes, a half
// period of 60 / 20 = 3 seconds, 15 rest cycles and a step of 570 / 120 = 4.75 pixels.
WorkoutPacing PacingOf(std::int16_t repetitions, float work, std::int16_t rest, std::int16_t rate) {
  WorkoutPacing p;
  p.strokesReal = static_cast<float>(rate * static_cast<double>(work));
  if (rate != 0) p.halfPeriod = RoundToInteger(60.0 / (2.0 * rate));
  p.restCycles = RoundToInteger(rest * 60.0 / 4.0);
  const double strokesInAll = repetitions * static_cast<double>(p.strokesReal);
  // Divides by the unrounded strokes: one repetition of 7.5, rowed as 8, ends at x 608, not 570.
  if (strokesInAll != 0) p.step = kCourseLength / strokesInAll;
  return p;
}

std::int16_t StrokesOf(const WorkoutPacing& pacing) { return RoundToInteger(pacing.strokesReal); }

void RunWorkout(Pc& pc, std::int16_t repetitions, float work, std::int16_t rest, std::int16_t tension,
                std::int16_t rate, const RowerImage& imageA, const RowerImage& imageB, HeartRateSource* heartRate) {
  const WorkoutPacing pacing = PacingOf(repetitions, work, rest, rate);
  double x = 0.0;
  StrapRateLine strapRate(pc, heartRate);
  QueueTone(pc, 100, 0);
  // The counters are wider than the 16-bit values they count to, so a loop
  // up to 32767 ends.
  for (int r = 1; r <= repetitions; ++r) {
    const auto repetition = static_cast<std::int16_t>(r);
    const std::int16_t strokes = StrokesOf(pacing);
    for (int c = 1; c <= strokes; ++c) {
      const auto count = static_cast<std::int16_t>(c);
      // A second blit at the same place takes a picture off, so B leaves the old x before A goes
      // on at the new one. Image B must already stand at x 0 on entry.
      Blit(pc, x, imageB);
      x += pacing.step;
      Blit(pc, x, imageA);
      ShowStatus(pc, pc_colour::kBrightWhite, pc_colour::kGreen, "STROKE", tension, repetition, count);
      strapRate.Show();
      PlayTone(pc, 200, 5);
      TimedWait(pc, pacing.halfPeriod);
      Blit(pc, x, imageA);
      Blit(pc, x, imageB);
      ShowStatus(pc, pc_colour::kBrightWhite, pc_colour::kMagenta, "RETURN", tension, repetition, count);
      strapRate.Show();
      PlayTone(pc, 100, 5);
      TimedWait(pc, pacing.halfPeriod);
    }
    if (repetition < repetitions) Rest(pc, tension, repetition, pacing.restCycles, strapRate);
  }
  SetColours(pc, pc_colour::kWhite, pc_colour::kBlack);
}

}  // namespace vornak
