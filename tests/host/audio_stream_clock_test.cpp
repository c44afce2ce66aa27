#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>

#include "host/audio_clock.h"
#include "host/audio/internal/stream_clock.h"

namespace vornak {
namespace {

constexpr std::int64_t kLag = 960;
constexpr std::int64_t kBuffer = 512;

// A sound device whose clock runs `ppm` parts per million fast against the
// host's clock, asking for one buffer at a time; each callback comes a
// random 0 to 3 ms after the device needs it (the audio thread's scheduling).
class SimulatedDevice {
 public:
  SimulatedDevice(double ppm, double startDelay_s) : rate_(kSampleHz * (1.0 + ppm * 1e-6)), start_s_(startDelay_s) {}

  // The host clock's instant of the callback that asks for `frame`, in seconds.
  double CallbackInstant(std::int64_t frame) {
    return start_s_ + static_cast<double>(frame) / rate_ + jitter_(random_);
  }
  // Where the device plays `frame`, on the host's clock in seconds.
  double PlaysAt(std::int64_t frame) const { return start_s_ + static_cast<double>(frame) / rate_; }
  void Stall(double seconds) { start_s_ += seconds; }

 private:
  double rate_;
  double start_s_;
  std::mt19937 random_{7};
  std::uniform_real_distribution<double> jitter_{0.0, 0.003};
};

std::int64_t SampleAtSeconds(double seconds) { return static_cast<std::int64_t>(std::floor(seconds * kSampleHz)); }

struct DriftRun {
  double worstError = 0;  // samples, the delay's largest change after settling
  double rate = 1.0;      // the stream's mean rate over the last ten minutes
  bool jumped = false;
};

// The clock as the stream drives it: Follow at every callback, a jump as
// soon as one is wanted, one buffer rendered.
StreamStretch Callback(StreamClock& clock, std::int64_t nowSample, bool& jumped) {
  clock.Follow(nowSample);
  if (clock.jumpWanted()) {
    clock.Jump();
    jumped = true;
  }
  const StreamStretch stretch = clock.stretch();
  clock.Advance(kBuffer);
  return stretch;
}

double Position(const StreamStretch& stretch) {
  return static_cast<double>(stretch.first.whole) + stretch.first.fraction;
}

DriftRun RunFor(double ppm, double seconds, double settle_s = 30.0) {
  SimulatedDevice device(ppm, 0.35);
  StreamClock clock(kLag);
  DriftRun run;
  // The device plays frame f at its own instant f / rate after its start;
  // the stream is right when that frame carries the sample of that instant
  // less a constant delay. The constant is what the first callback set.
  std::int64_t frame = 0;
  double firstDelay = 0;
  double rateSum = 0;
  std::int64_t rates = 0;
  const auto frames = static_cast<std::int64_t>(seconds * kSampleHz);
  for (; frame < frames; frame += kBuffer) {
    const double instant = device.CallbackInstant(frame);
    const StreamStretch stretch = Callback(clock, SampleAtSeconds(instant), run.jumped);
    const double plays = (0.35 + static_cast<double>(frame) / (kSampleHz * (1.0 + ppm * 1e-6))) * kSampleHz;
    const double delay = plays - Position(stretch);
    if (frame == 0) firstDelay = delay;
    // The first seconds settle the jitter of the anchoring callback.
    if (static_cast<double>(frame) > settle_s * kSampleHz)
      run.worstError = std::max(run.worstError, std::abs(delay - firstDelay));
    if (frame >= frames - 600 * kSampleHz) {
      rateSum += stretch.rate;
      ++rates;
    }
  }
  run.rate = rateSum / static_cast<double>(rates);
  return run;
}

TEST(StreamClock, FirstCallbackAnchorsTheStreamLagBehind) {
  StreamClock clock(kLag);
  bool jumped = false;
  const StreamStretch first = Callback(clock, 50'000, jumped);
  EXPECT_EQ(first.first.whole, 50'000 - kLag);
  EXPECT_EQ(first.rate, 1.0);
  const StreamStretch second = Callback(clock, 50'000 + kBuffer, jumped);
  EXPECT_EQ(second.first.whole, 50'000 - kLag + kBuffer);
  EXPECT_FALSE(jumped);
}

// An hour on a device that runs fast, slow or true: the delay from the
// host's clock to the sound stays within a few milliseconds, without a
// single jump, and the stream ends up playing at the device's own drift.
TEST(StreamClock, FollowsTheHostClockForAnHour) {
  for (const double ppm : {0.0, 200.0, -200.0, 1000.0, -1000.0}) {
    const DriftRun run = RunFor(ppm, 3600.0);
    // Off by what the anchoring callback's jitter leaves: at most 3 ms.
    EXPECT_LE(run.worstError, 0.003 * kSampleHz) << ppm;
    EXPECT_FALSE(run.jumped) << ppm;
    EXPECT_NEAR(run.rate, 1.0 / (1.0 + ppm * 1e-6), 2e-6) << ppm;
  }
}

// SDL's drivers without sound run their clocks off by several per cent: the
// stream settles within its lag as well, so tones keep their samples.
TEST(StreamClock, KeepsUpWithAGrosslyWrongDeviceClock) {
  for (const double ppm : {50'000.0, -50'000.0}) {
    EXPECT_LE(RunFor(ppm, 600.0, 60.0).worstError, static_cast<double>(kLag) / 3) << ppm;
  }
}

// After a stall (the audio thread held up for a second) the stream jumps to
// where it should stand instead of playing old samples late.
TEST(StreamClock, CatchesUpAfterAStall) {
  SimulatedDevice device(0.0, 1.0);
  StreamClock clock(kLag);
  bool jumped = false;
  std::int64_t frame = 0;
  for (; frame < 5 * kSampleHz; frame += kBuffer)
    Callback(clock, SampleAtSeconds(device.CallbackInstant(frame)), jumped);
  EXPECT_FALSE(jumped);
  device.Stall(1.0);
  const double instant = device.CallbackInstant(frame);
  EXPECT_NEAR(Position(Callback(clock, SampleAtSeconds(instant), jumped)),
              static_cast<double>(SampleAtSeconds(instant) - kLag), 200.0);
  EXPECT_TRUE(jumped);
}

}  // namespace
}  // namespace vornak

namespace vornak {
namespace {

// A device that took a second of frames at once (a burst after an underrun)
// stands ahead of the host's clock: the stream never jumps back, which would
// play again what was heard, but plays slower until it is in place.
TEST(StreamClock, AStreamAheadIsSlowedNotJumpedBack) {
  StreamClock clock(kLag);
  bool jumped = false;
  std::int64_t now = 100'000;
  for (int callback = 0; callback < 100; ++callback, now += kBuffer) Callback(clock, now, jumped);
  for (int callback = 0; callback < 94; ++callback) Callback(clock, now, jumped);  // a second's burst, no time passing
  const double ahead = Position(clock.stretch()) - static_cast<double>(now - kLag);
  ASSERT_GT(ahead, static_cast<double>(StreamClock::kResyncSamples));
  const StreamStretch next = Callback(clock, now + kBuffer, jumped);
  EXPECT_FALSE(jumped);
  EXPECT_LT(next.rate, 1.0);
  EXPECT_GE(next.rate, 1.0 - StreamClock::kLargestRateChange);
}

}  // namespace
}  // namespace vornak

namespace vornak {
namespace {

// The device rests (its audio thread stands still with nothing to play) for
// a short or a long while and starts again: the first buffer after it stands
// where the host's clock puts it, and the sound's delay afterwards is what it
// was before, on a device whose clock runs 200 ppm fast; the rest tells
// nothing about the device's clock, so the rate keeps the drift it had.
TEST(StreamClock, StandsWhereItShouldAfterTheDeviceRested) {
  constexpr double kPpm = 200.0;
  for (const double rest_s : {0.03, 0.15, 0.5, 3.0, 600.0}) {
    SimulatedDevice device(kPpm, 0.35);
    StreamClock clock(kLag);
    bool jumped = false;
    std::int64_t frame = 0;
    double delayBefore = 0;
    std::int64_t delays = 0;
    // The delay from the host's clock to the sound of a buffer: where the
    // device plays it less the sample it carries.
    const auto delay = [&](const StreamStretch& stretch) {
      return device.PlaysAt(frame) * kSampleHz - Position(stretch);
    };
    for (; frame < 60 * kSampleHz; frame += kBuffer) {
      const StreamStretch stretch = Callback(clock, SampleAtSeconds(device.CallbackInstant(frame)), jumped);
      if (frame > 30 * kSampleHz) {
        delayBefore += delay(stretch);
        ++delays;
      }
    }
    delayBefore /= static_cast<double>(delays);
    const double rateBefore = clock.stretch().rate;
    device.Stall(rest_s);
    clock.Restart();
    const StreamStretch first = Callback(clock, SampleAtSeconds(device.CallbackInstant(frame)), jumped);
    EXPECT_NEAR(delay(first), delayBefore, 0.003 * kSampleHz) << rest_s;
    EXPECT_NEAR(first.rate, rateBefore, 2e-5) << rest_s;
    double worst = 0;
    for (frame += kBuffer; frame < 90 * kSampleHz; frame += kBuffer) {
      const StreamStretch stretch = Callback(clock, SampleAtSeconds(device.CallbackInstant(frame)), jumped);
      worst = std::max(worst, std::abs(delay(stretch) - delayBefore));
    }
    EXPECT_LE(worst, 0.003 * kSampleHz) << rest_s;
    EXPECT_NEAR(clock.stretch().rate, 1.0 / (1.0 + kPpm * 1e-6), 2e-5) << rest_s;
  }
}

}  // namespace
}  // namespace vornak
