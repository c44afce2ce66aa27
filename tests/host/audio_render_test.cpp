#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "host/audio_clock.h"
#include "host/speaker_render.h"

namespace vornak {
namespace {

constexpr TimerCycles kSecond = kTimerHz;
constexpr TimerCycles kPeriod = 2048;  // the tone service's grid
constexpr TimerCycles kHour = 3600 * kSecond;
constexpr std::uint16_t k1000Hz = 1193;
constexpr std::uint16_t k500Hz = 2386;
constexpr std::uint16_t k200Hz = 5965;

std::vector<float> Render(const SpeakerScore& score, std::int64_t firstSample, std::size_t count) {
  std::vector<float> samples(count);
  SpeakerFilterState state;
  RenderSpeaker(score, firstSample, samples, state);
  return samples;
}

SpeakerScore ScoreOf(const std::vector<ScheduledTone>& tones) {
  SpeakerScore score;
  for (const ScheduledTone& tone : tones) score.tones.Add(tone);
  return score;
}

// Index of the first sample whose size passes `threshold`; samples.size() if none.
std::size_t FirstAbove(const std::vector<float>& samples, float threshold, std::size_t from = 0) {
  for (std::size_t i = from; i < samples.size(); ++i) {
    if (std::abs(samples[i]) > threshold) return i;
  }
  return samples.size();
}

float Peak(const std::vector<float>& samples, std::size_t from, std::size_t to) {
  float peak = 0.0f;
  for (std::size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(samples[i]));
  return peak;
}

float Rms(const std::vector<float>& samples, std::size_t from, std::size_t to) {
  double sum = 0.0;
  for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(samples[i]) * samples[i];
  return static_cast<float>(std::sqrt(sum / static_cast<double>(to - from)));
}

// The pitch over samples [from, to): upward zero crossings, placed between
// samples by interpolation, counted against the time they span.
double MeasuredHz(const std::vector<float>& samples, std::size_t from, std::size_t to) {
  std::vector<double> crossings;
  for (std::size_t i = from + 1; i < to; ++i) {
    if (samples[i - 1] < 0.0f && samples[i] >= 0.0f) {
      crossings.push_back(static_cast<double>(i - 1) + samples[i - 1] / (samples[i - 1] - samples[i]));
    }
  }
  if (crossings.size() < 2) return 0.0;
  return static_cast<double>(crossings.size() - 1) * kSampleHz / (crossings.back() - crossings.front());
}

float LargestDifference(const std::vector<float>& a, const std::vector<float>& b) {
  float largest = 0.0f;
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) largest = std::max(largest, std::abs(a[i] - b[i]));
  return largest;
}

double ExactSample(TimerCycles cycles) {
  const SamplePosition position = SamplePositionOfCycle(cycles);
  return static_cast<double>(position.whole) + position.fraction;
}

std::size_t SampleIndex(TimerCycles cycles, std::int64_t firstSample) {
  return static_cast<std::size_t>(SampleAtCycle(cycles) - firstSample);
}

TEST(AudioClock, SampleGridHasNoDriftOverAnHour) {
  EXPECT_EQ(SampleAtCycle(kHour), 3600 * kSampleHz);
  EXPECT_EQ(SampleAtCycle(kHour - 1), 3600 * kSampleHz - 1);
  EXPECT_EQ(CycleAtSample(3600 * kSampleHz), kHour);
  EXPECT_EQ(SampleAtCycle(24 * kHour + kSecond / 2), 24 * 3600 * kSampleHz + kSampleHz / 2);
  EXPECT_EQ(CycleAtNanoseconds(3'600'000'000'000), kHour);
  // Each sample's first cycle maps back to that sample, an hour on as at the start.
  for (const std::int64_t base : {std::int64_t{0}, 3600 * kSampleHz}) {
    for (std::int64_t sample = base; sample < base + 2 * kSampleHz; sample += 7) {
      const TimerCycles cycle = CycleAtSample(sample);
      ASSERT_EQ(SampleAtCycle(cycle), sample);
      ASSERT_EQ(SampleAtCycle(cycle - 1), sample - (sample > 0 ? 1 : 0));
    }
  }
  const SamplePosition position = SamplePositionOfCycle(kHour + 3);
  EXPECT_EQ(position.whole, 3600 * kSampleHz);
  EXPECT_NEAR(position.fraction, 3.0 * kSampleHz / kTimerHz, 1e-12);
}

// The first sound lies on the sample the tone starts on, or the one after
// (a step between samples is shared by the two around it).
TEST(SpeakerRender, OnsetsFallOnTheStartSample) {
  for (const TimerCycles start : {TimerCycles{1234}, kSecond / 3 + 7, kHour, kHour + 2048 * 17 + 5}) {
    const ScheduledTone tone{start, start + 330 * kPeriod, k1000Hz};
    const std::int64_t first = SampleAtCycle(start) - 480;
    const std::vector<float> samples = Render(ScoreOf({tone}), first, 4800);
    const double onset = ExactSample(start) - static_cast<double>(first);
    const auto heard = static_cast<double>(FirstAbove(samples, 1e-6f));
    EXPECT_GE(heard, std::floor(onset)) << start;
    EXPECT_LE(heard, std::floor(onset) + 1.0) << start;
    EXPECT_GT(Peak(samples, 500, 4800), 0.2f) << start;
  }
}

TEST(SpeakerRender, PitchIsTheTimerRateOverTheDivisor) {
  struct Case {
    std::uint16_t divisor;
    TimerCycles start;
  };
  for (const Case c :
       {Case{k1000Hz, 0}, Case{k200Hz, 0}, Case{k500Hz, 5 * kSecond + 3}, Case{1491, kHour}, Case{75, 0}}) {
    const ScheduledTone tone{c.start, c.start + 2 * kSecond, c.divisor};
    const std::int64_t first = SampleAtCycle(c.start);
    const std::vector<float> samples = Render(ScoreOf({tone}), first, 2 * kSampleHz);
    const double expected = static_cast<double>(kTimerHz) / c.divisor;
    // Past the filters' settling.
    EXPECT_NEAR(MeasuredHz(samples, kSampleHz / 10, 2 * kSampleHz - 10), expected, expected * 2e-4) << c.divisor;
  }
}

TEST(SpeakerRender, VolumeIsModerate) {
  const std::vector<float> samples = Render(ScoreOf({{0, 2 * kSecond, k500Hz}}), 0, 2 * kSampleHz);
  const float peak = Peak(samples, 0, samples.size());
  EXPECT_GT(peak, 0.2f);
  EXPECT_LT(peak, 0.4f);
}

// Pitches above the audible band are silent; the last audible one is not.
TEST(SpeakerRender, UltrasonicTonesAreSilent) {
  struct Case {
    std::uint16_t divisor;
    bool heard;
  };
  for (const Case c : {Case{18, false}, Case{36, false}, Case{74, false}, Case{75, true}}) {
    const std::vector<float> samples = Render(ScoreOf({{100, kSecond / 2, c.divisor}}), 0, kSampleHz);
    EXPECT_EQ(Peak(samples, 0, samples.size()) > 0.1f, c.heard) << c.divisor;
  }
  const std::vector<float> silent = Render(ScoreOf({{100, kSecond, 36}}), 0, kSampleHz);
  EXPECT_EQ(Peak(silent, 0, silent.size()), 0.0f);
}

// Two queued tones back to back: the sound goes on over the boundary, with
// neither a dip nor a click, at both pitches.
TEST(SpeakerRender, QueuedTonesFollowWithoutGapOrClick) {
  const TimerCycles start = 40 * kPeriod;
  const TimerCycles boundary = start + 330 * kPeriod;
  const SpeakerScore score = ScoreOf({{start, boundary, k1000Hz}, {boundary, boundary + 330 * kPeriod, k500Hz}});
  const std::vector<float> samples = Render(score, 0, 2 * kSampleHz);
  const std::size_t edge = SampleIndex(boundary, 0);
  const std::size_t window = 96;  // one period at 500 Hz, two at 1000 Hz
  const float steadyPeak = std::max(Peak(samples, edge - 4800, edge - 480), Peak(samples, edge + 2400, edge + 9600));
  const float steadyRms = std::min(Rms(samples, edge - 4800, edge - 480), Rms(samples, edge + 2400, edge + 9600));
  for (std::size_t at = edge - 480; at < edge + 480; at += 8) {
    EXPECT_GT(Rms(samples, at, at + window), 0.7f * steadyRms) << "dip at sample " << at;
  }
  EXPECT_LE(Peak(samples, edge - 480, edge + 480), 1.1f * steadyPeak);
  EXPECT_NEAR(MeasuredHz(samples, edge - 9600, edge - 10), 1000.15, 0.5);
  EXPECT_NEAR(MeasuredHz(samples, edge + 10, edge + 9600), 500.08, 0.5);
}

// A tone split in two back-to-back pieces sounds exactly as the whole tone,
// also when the second piece comes after the first was forgotten.
TEST(SpeakerRender, ToneGoesOnInPhaseAcrossABoundary) {
  const ScheduledTone whole{1000, 1000 + 200 * kPeriod, k200Hz};
  const TimerCycles split = 1000 + 77 * kPeriod + 13;
  const std::vector<float> expected = Render(ScoreOf({whole}), 0, kSampleHz / 2);

  const SpeakerScore pieces = ScoreOf({{whole.start, split, whole.divisor}, {split, whole.end, whole.divisor}});
  EXPECT_LT(LargestDifference(Render(pieces, 0, kSampleHz / 2), expected), 1e-6f);

  // The second piece alone, joined on after the first was forgotten: since
  // the sound is linear in the tones, it is the whole less the first piece.
  SpeakerScore late;
  late.tones.Add({whole.start, split, whole.divisor});
  late.tones.ForgetEndedBy(split);
  late.tones.Add({split, whole.end, whole.divisor});
  ASSERT_EQ(late.tones.size(), 1u);
  const std::vector<float> second = Render(late, 0, kSampleHz / 2);
  const std::vector<float> first = Render(ScoreOf({{whole.start, split, whole.divisor}}), 0, kSampleHz / 2);
  std::vector<float> rest(expected.size());
  std::transform(expected.begin(), expected.end(), first.begin(), rest.begin(), std::minus<>());
  EXPECT_LT(LargestDifference(second, rest), 1e-6f);
}

// A stop changes nothing before its instant and silences the speaker from it.
TEST(SpeakerRender, StopCutsAtItsSample) {
  const ScheduledTone tone{500, 500 + 330 * kPeriod, k1000Hz};
  const std::vector<float> uncut = Render(ScoreOf({tone}), 0, kSampleHz);
  for (const TimerCycles stop : {500 + 100 * kPeriod, 500 + 100 * kPeriod + 601, 500 + 7 * kPeriod - 1}) {
    SpeakerScore score = ScoreOf({tone, {tone.end, tone.end + 100 * kPeriod, k500Hz}});
    score.tones.Cut(stop);
    ASSERT_EQ(score.tones.size(), 1u);
    const std::vector<float> cut = Render(score, 0, kSampleHz);
    std::size_t differs = 0;
    while (differs < cut.size() && cut[differs] == uncut[differs]) ++differs;
    const double at = ExactSample(stop);
    EXPECT_GE(static_cast<double>(differs), std::floor(at)) << stop;
    EXPECT_LE(static_cast<double>(differs), std::floor(at) + 1.0) << stop;
    // 30 ms on the filters have let go.
    EXPECT_LT(Peak(cut, differs + 1440, cut.size()), 1e-3f) << stop;
  }
}

TEST(SpeakerRender, BellIsAShortBeepMixedIn) {
  SpeakerScore score = ScoreOf({{0, kSecond, k200Hz}});
  const TimerCycles ring = kSecond / 4 + 99;
  score.bells.Add(BellAt(ring));
  const std::vector<float> mixed = Render(score, 0, kSampleHz);
  const std::vector<float> tone = Render(ScoreOf({{0, kSecond, k200Hz}}), 0, kSampleHz);
  std::vector<float> bell(mixed.size());
  std::transform(mixed.begin(), mixed.end(), tone.begin(), bell.begin(), std::minus<>());
  const std::size_t start = SampleIndex(ring, 0);
  const std::size_t end = SampleIndex(ring + kBellLength, 0);
  EXPECT_LE(FirstAbove(bell, 1e-6f), start + 1);
  EXPECT_GE(FirstAbove(bell, 1e-6f), start);
  EXPECT_NEAR(MeasuredHz(bell, start + 480, end - 10), 800.2, 0.5);
  EXPECT_NEAR(static_cast<double>(end - start) / kSampleHz, 0.120, 0.001);
  EXPECT_LT(Peak(bell, end + 1440, bell.size()), 1e-3f);
}

// The callback renders whatever its device asks for: pieces of any length,
// one after the other, give the same samples as one long call.
TEST(SpeakerRender, PiecesEqualTheWhole) {
  SpeakerScore score = ScoreOf({{300, 300 + 165 * kPeriod, k200Hz},
                                {300 + 165 * kPeriod, 300 + 330 * kPeriod, k1000Hz},
                                {400 * kPeriod, 500 * kPeriod, 75},
                                {500 * kPeriod, 600 * kPeriod, 36},
                                {600 * kPeriod, 700 * kPeriod, k500Hz}});
  score.bells.Add(BellAt(kSecond / 5));
  const std::int64_t first = 11;
  const std::size_t count = 3 * kSampleHz / 2;
  const std::vector<float> whole = Render(score, first, count);

  std::vector<float> pieces(count);
  SpeakerFilterState state;
  const std::size_t sizes[] = {1, 7, 255, 256, 257, 512, 1000, 3};
  std::size_t done = 0;
  for (std::size_t i = 0; done < count; ++i) {
    const std::size_t size = std::min(sizes[i % std::size(sizes)], count - done);
    RenderSpeaker(score, first + static_cast<std::int64_t>(done), std::span<float>(pieces).subspan(done, size), state);
    done += size;
  }
  EXPECT_LT(LargestDifference(pieces, whole), 1e-6f);
}

TEST(SpeakerRender, NothingScheduledIsSilence) {
  SpeakerScore score = ScoreOf({{kSecond, 2 * kSecond, k1000Hz}});
  score.tones.Cut(kSecond);
  EXPECT_TRUE(score.tones.empty());
  const std::vector<float> samples = Render(score, -100, 3 * kSampleHz);
  EXPECT_EQ(Peak(samples, 0, samples.size()), 0.0f);
}

}  // namespace
}  // namespace vornak
