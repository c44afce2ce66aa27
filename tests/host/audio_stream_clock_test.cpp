#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>

#include "host/audio/audio_clock.h"
#include "host/audio/stream_clock.h"

namespace vornak {
namespace {

constexpr std::int64_t kLag = 960;
constexpr std::int64_t kBuffer = 512;

// A sound device whose clock runs `ppm` parts per million fast against the
// monotonic clock, asking for one buffer at a time; each callback comes a
// random 0 to 3 ms after the device needs it (the audio thread's scheduling).
class SimulatedDevice {
 public:
  SimulatedDevice(double ppm, double startDelay_s) : rate_(kSampleHz * (1.0 + ppm * 1e-6)), start_s_(startDelay_s) {}

  // The monotonic instant of the callback that asks for `frame`, in seconds.
  double CallbackInstant(std::int64_t frame) {
    return start_s_ + static_cast<double>(frame) / rate_ + jitter_(random_);
  }
  void Stall(double seconds) { start_s_ += seconds; }

 private:
  double rate_;
  double start_s_;
  std::mt19937 random_{7};
  std::uniform_real_distribution<double> jitter_{0.0, 0.003};
};

std::int64_t SampleAtSeconds(double seconds) { return static_cast<std::int64_t>(std::floor(seconds * kSampleHz)); }

struct DriftRun {
  std::int64_t worstError = 0;  // samples, the delay's largest change after settling
  std::int64_t corrected = 0;
};

DriftRun RunFor(double ppm, double seconds) {
  SimulatedDevice device(ppm, 0.35);
  StreamClock clock(kLag);
  DriftRun run;
  // The device plays frame f at its own instant f / rate after its start;
  // the stream is right when that frame carries the sample of that instant
  // less a constant delay. The constant is what the first callback set.
  std::int64_t frame = 0;
  std::int64_t firstDelay = 0;
  const auto frames = static_cast<std::int64_t>(seconds * kSampleHz);
  for (; frame < frames; frame += kBuffer) {
    const double instant = device.CallbackInstant(frame);
    const std::int64_t sample = clock.SampleOfFrame(frame, SampleAtSeconds(instant));
    const std::int64_t plays = SampleAtSeconds(0.35 + static_cast<double>(frame) / (kSampleHz * (1.0 + ppm * 1e-6)));
    const std::int64_t delay = plays - sample;
    if (frame == 0) firstDelay = delay;
    // The first ten seconds settle the jitter of the anchoring callback.
    if (frame > 10 * kSampleHz) run.worstError = std::max<std::int64_t>(run.worstError, std::abs(delay - firstDelay));
  }
  run.corrected = clock.corrected();
  return run;
}

TEST(StreamClock, FirstCallbackAnchorsTheStreamLagBehind) {
  StreamClock clock(kLag);
  EXPECT_EQ(clock.SampleOfFrame(0, 50'000), 50'000 - kLag);
  EXPECT_EQ(clock.SampleOfFrame(kBuffer, 50'000 + kBuffer), 50'000 - kLag + kBuffer);
}

// An hour on a device that runs fast, slow or true: the delay from the
// monotonic clock to the sound stays within a few milliseconds, and the
// stream is corrected by as many samples as the device drifted, no more.
TEST(StreamClock, FollowsTheMonotonicClockForAnHour) {
  for (const double ppm : {0.0, 200.0, -200.0, 1000.0, -1000.0}) {
    const DriftRun run = RunFor(ppm, 3600.0);
    EXPECT_LE(run.worstError, 3 * StreamClock::kToleratedSamples) << ppm;
    const double drift = 3600.0 * kSampleHz * ppm * 1e-6;
    // Off by what the anchoring callback's jitter and the tolerance leave.
    EXPECT_NEAR(static_cast<double>(run.corrected), -drift, 4.0 * StreamClock::kToleratedSamples) << ppm;
  }
}

// SDL's drivers without sound run their clocks off by several per cent: the
// stream still stays well within its lag, so tones keep their samples.
TEST(StreamClock, KeepsUpWithAGrosslyWrongDeviceClock) {
  for (const double ppm : {50'000.0, -50'000.0}) {
    EXPECT_LE(RunFor(ppm, 600.0).worstError, kLag / 3) << ppm;
  }
}

// After a stall (the audio thread held up for a second) the stream jumps to
// where it should stand instead of playing old samples late.
TEST(StreamClock, CatchesUpAfterAStall) {
  SimulatedDevice device(0.0, 1.0);
  StreamClock clock(kLag);
  std::int64_t frame = 0;
  for (; frame < 5 * kSampleHz; frame += kBuffer)
    clock.SampleOfFrame(frame, SampleAtSeconds(device.CallbackInstant(frame)));
  device.Stall(1.0);
  const double instant = device.CallbackInstant(frame);
  EXPECT_NEAR(static_cast<double>(clock.SampleOfFrame(frame, SampleAtSeconds(instant))),
              static_cast<double>(SampleAtSeconds(instant) - kLag), 200.0);
}

}  // namespace
}  // namespace vornak
