#include "host/speaker_render.h"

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

// Where program sample position `position` falls in the block of frames that
// begins at `stretch`, in frames.
double Relative(SamplePosition position, const StreamStretch& stretch) {
  return (static_cast<double>(position.whole - stretch.first.whole) + (position.fraction - stretch.first.fraction)) /
         stretch.rate;
}

StreamStretch Later(StreamStretch stretch, std::size_t frames) {
  const double sum = stretch.first.fraction + static_cast<double>(frames) * stretch.rate;
  const double whole = std::floor(sum);
  return {{stretch.first.whole + static_cast<std::int64_t>(whole), sum - whole}, stretch.rate};
}

// The wave is high in the even half periods counted from the tone's phase 0.
double LevelOfHalf(std::int64_t half) { return half % 2 == 0 ? kSquareAmplitude : -kSquareAmplitude; }

// Adds one tone's steps within the block that starts at `stretch`.
void AddTone(const TimelineTone& entry, const StreamStretch& stretch, RawBlock& block) {
  const ScheduledTone& tone = entry.tone;
  if (IsInaudible(tone.divisor)) return;
  const auto size = static_cast<double>(block.size);
  const double start = Relative(SamplePositionOfCycle(tone.start), stretch);
  const double end = Relative(SamplePositionOfCycle(tone.end), stretch);
  if (end <= -1.0 || start >= size) return;
  const double period =
      static_cast<double>(PeriodCycles(tone.divisor) * kSampleHz) / static_cast<double>(kTimerHz) / stretch.rate;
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

void AddVoice(const SpeakerTimeline& voice, const StreamStretch& stretch, RawBlock& block) {
  for (std::size_t i = 0; i < voice.size(); ++i) AddTone(voice[i], stretch, block);
}

double Settled(double value) { return std::abs(value) < kRest ? 0.0 : value; }

void RenderBlock(const SpeakerScore& score, const StreamStretch& stretch, std::span<float> out,
                 SpeakerFilterState& state) {
  RawBlock block(out.size());
  AddVoice(score.tones, stretch, block);
  AddVoice(score.bells, stretch, block);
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

void RenderSpeaker(const SpeakerScore& score, StreamStretch stretch, std::span<float> out, SpeakerFilterState& state) {
  for (std::size_t done = 0; done < out.size(); done += kBlockSamples) {
    const std::size_t count = std::min(kBlockSamples, out.size() - done);
    RenderBlock(score, Later(stretch, done), out.subspan(done, count), state);
  }
}

void RenderSpeaker(const SpeakerScore& score, std::int64_t firstSample, std::span<float> out,
                   SpeakerFilterState& state) {
  RenderSpeaker(score, StreamStretch{{firstSample, 0.0}, 1.0}, out, state);
}

}  // namespace vornak
