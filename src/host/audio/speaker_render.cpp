#include "host/audio/speaker_render.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace vornak {
namespace {

// Samples are rendered in blocks of at most this many, in fixed arrays: the
// audio callback must not allocate.
constexpr std::size_t kBlockSamples = 256;
// Filter memory smaller than this is rest; this keeps denormal numbers out.
constexpr double kRest = 1e-20;

double PoleOf(double cutoff_Hz) {
  return std::exp(-2.0 * std::numbers::pi * cutoff_Hz / static_cast<double>(kSampleHz));
}

const double kHighPassPole = PoleOf(kHighPassHz);
const double kLowPassGain = 1.0 - PoleOf(kLowPassHz);

// A block before the filters. A step of the wave is kept twice: its change of
// level at the first sample on or after it, and its band-limiting correction
// on the two samples around it.
struct RawBlock {
  explicit RawBlock(std::size_t samples) : size(samples) {}
  std::size_t size;
  std::array<double, kBlockSamples> levelChange{};
  std::array<double, kBlockSamples> correction{};
};

// The two-sample polynomial step residual: what a band-limited unit step at
// time 0 differs by from the sharp one, at a sample `x` samples away.
double StepResidual(double x) {
  if (x >= 1.0 || x <= -1.0) return 0.0;
  if (x >= 0.0) return x - x * x / 2.0 - 0.5;
  return x * x / 2.0 + x + 0.5;
}

// A step of `height` at `at` samples from the block's start; steps before the
// block count from its first sample.
void AddStep(RawBlock& block, double at, double height) {
  const double first = std::floor(at);
  const double onOrAfter = first == at ? first : first + 1.0;
  const auto changeIndex = static_cast<std::int64_t>(std::max(onOrAfter, 0.0));
  if (changeIndex < static_cast<std::int64_t>(block.size))
    block.levelChange[static_cast<std::size_t>(changeIndex)] += height;
  for (double sample = first; sample <= first + 1.0; sample += 1.0) {
    if (sample < 0.0 || sample >= static_cast<double>(block.size)) continue;
    block.correction[static_cast<std::size_t>(sample)] += height * StepResidual(sample - at);
  }
}

double Relative(SamplePosition position, std::int64_t firstSample) {
  return static_cast<double>(position.whole - firstSample) + position.fraction;
}

// The wave is high in the even half periods counted from the tone's phase 0.
double LevelOfHalf(std::int64_t half) { return half % 2 == 0 ? kSquareAmplitude : -kSquareAmplitude; }

// Adds one tone's steps within the block that starts at sample firstSample.
void AddTone(const TimelineTone& entry, std::int64_t firstSample, RawBlock& block) {
  const ScheduledTone& tone = entry.tone;
  if (IsInaudible(tone.divisor)) return;
  const auto size = static_cast<double>(block.size);
  const double start = Relative(SamplePositionOfCycle(tone.start), firstSample);
  const double end = Relative(SamplePositionOfCycle(tone.end), firstSample);
  if (end <= -1.0 || start >= size) return;
  const double period = static_cast<double>(PeriodCycles(tone.divisor) * kSampleHz) / static_cast<double>(kTimerHz);
  // A tone begun long before the block enters it with the level it has one
  // sample before the block; only later edges can reach the block's samples.
  const double from = std::max(start, -1.0);
  const auto half = static_cast<std::int64_t>(std::floor(2.0 * (entry.startPhase + (from - start) / period)));
  double level = LevelOfHalf(half);
  AddStep(block, from, level);
  const double until = std::min(end, size);
  for (std::int64_t edge = half + 1;; ++edge) {
    const double at = start + (0.5 * static_cast<double>(edge) - entry.startPhase) * period;
    if (at >= until) break;
    AddStep(block, at, -2.0 * level);
    level = -level;
  }
  if (end < size) AddStep(block, end, -level);
}

void AddVoice(const SpeakerTimeline& voice, std::int64_t firstSample, RawBlock& block) {
  for (std::size_t i = 0; i < voice.size(); ++i) AddTone(voice[i], firstSample, block);
}

double Settled(double value) { return std::abs(value) < kRest ? 0.0 : value; }

void RenderBlock(const SpeakerScore& score, std::int64_t firstSample, std::span<float> out, SpeakerFilterState& state) {
  RawBlock block(out.size());
  AddVoice(score.tones, firstSample, block);
  AddVoice(score.bells, firstSample, block);
  double level = 0.0;
  for (std::size_t k = 0; k < out.size(); ++k) {
    level += block.levelChange[k];
    const double input = level + block.correction[k];
    state.highPassOutput = Settled(kHighPassPole * (state.highPassOutput + input - state.highPassInput));
    state.highPassInput = input;
    state.lowPassOutput = Settled(state.lowPassOutput + kLowPassGain * (state.highPassOutput - state.lowPassOutput));
    out[k] = static_cast<float>(std::clamp(state.lowPassOutput, -1.0, 1.0));
  }
}

}  // namespace

void RenderSpeaker(const SpeakerScore& score, std::int64_t firstSample, std::span<float> out,
                   SpeakerFilterState& state) {
  for (std::size_t done = 0; done < out.size(); done += kBlockSamples) {
    const std::size_t count = std::min(kBlockSamples, out.size() - done);
    RenderBlock(score, firstSample + static_cast<std::int64_t>(done), out.subspan(done, count), state);
  }
}

}  // namespace vornak
