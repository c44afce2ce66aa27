// The speaker stream against a device clock that drifts: what the listener
// hears has no skip or repeat in any tone, and the tones keep their onsets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "host/audio_clock.h"
#include "host/audio/internal/speaker_stream.h"
#include "support/drifting_device.h"

namespace vornak {
namespace {

// Five minutes of a workout on a device 100 ppm fast and 100 ppm slow: the
// device drifts 30 ms against the host's clock, which the stream takes in
// without a single skipped sample (a skip of a few samples moves an edge by
// as many), with no step beyond the wave's own edges, and the last tone still
// sounds within a millisecond of where it should.
TEST(SpeakerStream, FollowsADriftingDeviceWithoutSkipsOrSteps) {
  constexpr double kSeconds = 300.0;
  const std::vector<ScheduledTone> tones = test::WorkoutTones(kSeconds);
  for (const double ppm : {100.0, -100.0}) {
    const test::DriftFigures figures = test::PlayOnDriftingDevice(tones, ppm, kSeconds);
    EXPECT_LE(figures.largestStep, figures.edgeStep * 1.01) << ppm;
    EXPECT_LT(figures.largestEdgeShift_samples, 0.5) << ppm;
    EXPECT_LT(std::abs(figures.onsetError_ms), 1.0) << ppm;
  }
}

}  // namespace
}  // namespace vornak

namespace vornak {
namespace {

constexpr std::int64_t kLag = 960;
constexpr std::size_t kFrames = 512;

ScheduledTone ToneAt(double start_s, double end_s, std::uint16_t divisor) {
  return {static_cast<TimerCycles>(start_s * kTimerHz), static_cast<TimerCycles>(end_s * kTimerHz), divisor};
}

double Seconds(const StreamStretch& stretch) {
  return (static_cast<double>(stretch.first.whole) + stretch.first.fraction) / kSampleHz;
}

// A device that plays at exactly the host's rate, except that it stands
// still while the host's clock runs on (a stall, a suspend).
class PausingDevice {
 public:
  SpeakerStream& stream() { return stream_; }
  // One callback; returns where its buffer lay.
  StreamStretch Callback() {
    stream_.Fill(frame_ + static_cast<std::int64_t>(kSampleHz * 0.5) + standing_, out_);
    frame_ += static_cast<std::int64_t>(kFrames);
    return stream_.lastStretch();
  }
  // Callbacks until the stream has played up to `seconds` on the program's axis.
  void PlayUntil(double seconds) {
    while (Seconds(stream_.lastStretch()) < seconds) Callback();
  }
  void StandStill(double seconds) { standing_ += static_cast<std::int64_t>(seconds * kSampleHz); }
  float Loudest() const {
    float loudest = 0;
    for (const float sample : out_) loudest = std::max(loudest, std::abs(sample));
    return loudest;
  }

 private:
  SpeakerStream stream_{kLag};
  std::int64_t frame_ = 0;
  std::int64_t standing_ = 0;
  std::vector<float> out_ = std::vector<float>(kFrames);
};

// The machine sleeps for an hour in the middle of a tone, with two more tones
// due meanwhile (one of them handed over as the program wakes, on its old
// instant). On waking the stream stands at the host's clock at once, plays
// none of the three, and the next tone sounds on its own sample.
TEST(SpeakerStream, AfterASuspendPlaysNoToneThatFellDueWhileItSlept) {
  PausingDevice device;
  const ScheduledTone sounding = ToneAt(1.0, 1.5, 1193);
  device.stream().score().tones.Add(sounding);
  device.stream().score().tones.Add(ToneAt(1.6, 1.9, 2386));
  device.PlayUntil(1.2);
  ASSERT_GT(device.Loudest(), 0.1f);
  device.StandStill(3600.0);
  device.stream().score().tones.Add(ToneAt(2.0, 2.3, 5965));  // admitted late, on its old instant
  const double wanted = 1.2 + 3600.0;
  EXPECT_NEAR(Seconds(device.Callback()), wanted, 0.02);
  EXPECT_TRUE(device.stream().score().tones.empty());
  device.stream().score().tones.Add(ToneAt(wanted + 0.5, wanted + 0.8, 5965));
  device.PlayUntil(wanted + 0.45);
  EXPECT_LT(device.Loudest(), 0.01f);
  device.PlayUntil(wanted + 0.6);
  EXPECT_GT(device.Loudest(), 0.1f);
}

// A stall of 0.3 s in the middle of a long tone: the stream plays the tone
// on without a break in its wave until the tone's end falls due on the
// host's clock, and makes the jump there, with the tone's end.
TEST(SpeakerStream, AfterAStallJumpsOnlyWhereNoToneSounds) {
  PausingDevice device;
  device.stream().score().tones.Add(ToneAt(1.0, 3.0, 2386));
  device.PlayUntil(1.5);
  device.StandStill(0.3);
  const double buffer_s = static_cast<double>(kFrames) / kSampleHz;
  StreamStretch inTone = device.stream().lastStretch();
  for (;;) {
    const StreamStretch next = device.Callback();
    if (Seconds(inTone) + buffer_s + 0.3 >= 3.0) {
      // The first buffer past the tone's end starts where the host's clock is.
      EXPECT_NEAR(Seconds(next), Seconds(inTone) + buffer_s + 0.3, 0.005);
      EXPECT_TRUE(device.stream().score().tones.empty());
      break;
    }
    ASSERT_NEAR(Seconds(next), Seconds(inTone) + buffer_s, 1.0 / kSampleHz) << Seconds(next);
    inTone = next;
  }
}

}  // namespace
}  // namespace vornak
