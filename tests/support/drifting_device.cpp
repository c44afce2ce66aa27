/*
 * Simulates a sound device with a drifting clock in front of a SpeakerStream and measures the
 * result without any real audio. For each buffer the simulation works out the host time of the
 * callback, hands over the tones that have started, fills the buffer and reads back the stretch it
 * was played at. That stretch ties device frames to program samples, both for the tone onsets and
 * for the Listener, which times the zero crossings. A second rendering of the same tones on an
 * exact clock gives the step size to compare against.
 */
#include "support/drifting_device.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "host/audio_clock.h"
#include "host/speaker_render.h"
#include "host/audio/internal/speaker_stream.h"

namespace vornak::test {
namespace {

constexpr TimerCycles kPeriod = 2048;
constexpr std::int64_t kLag = 960;
constexpr std::size_t kBuffer = 512;
constexpr double kStart_s = 0.35;  // the device's first frame plays then
constexpr double kLatest_s = 0.003;

// The callbacks' lateness: a fixed pattern spread evenly over 0 to 3 ms.
double Lateness(std::int64_t callback) { return kLatest_s * static_cast<double>((callback * 7919) % 1000) / 1000.0; }

// 7919 shares no factor with 1000, so 1000 successive callbacks meet each remainder from 0 to 999
// once. The mean is therefore 0.4995 of 3 ms, or 1.4985 ms.
double MeanLateness() {
  double sum = 0;
  for (std::int64_t k = 0; k < 1000; ++k) sum += Lateness(k);
  return sum / 1000.0;
}

void AddTone(std::vector<ScheduledTone>& tones, TimerCycles start, TimerCycles periods, std::uint16_t divisor) {
  tones.push_back({start, start + periods * kPeriod, divisor});
}

// The program sample that sounds `frames` device frames after the buffer's first one; the rate is
// in program samples per frame. A negative count reaches back before the buffer.
double Position(const StreamStretch& stretch, double frames) {
  return static_cast<double>(stretch.first.whole) + stretch.first.fraction + frames * stretch.rate;
}

double LargestStep(const std::vector<float>& samples) {
  double largest = 0;
  for (std::size_t i = 1; i < samples.size(); ++i)
    largest = std::max(largest, static_cast<double>(std::abs(samples[i] - samples[i - 1])));
  return largest;
}

// Keeps its place in the tones and the last sample between calls, so buffers must be heard in
// playing order and none left out. It refers to the caller's tones, which must outlive it and be
// sorted by time.
class Listener {
 public:
  Listener(const std::vector<ScheduledTone>& tones, double ppm) : tones_(tones), framesPerSample_(1.0 + ppm * 1e-6) {}

  // The buffer that starts at device frame `frame`, played at `stretch`.
  void Hear(std::int64_t frame, const StreamStretch& stretch, const std::vector<float>& out) {
    for (std::size_t k = 0; k < out.size(); ++k) {
      // The very first frame of the run has no sample before it; the first frame of a later buffer
      // is compared with the last sample of the buffer before.
      if (k > 0 || frame > 0) {
        const float before = k > 0 ? out[k - 1] : last_;
        if ((before < 0.0f) != (out[k] < 0.0f)) Crossing(frame, stretch, k, before, out[k]);
      }
    }
    last_ = out.back();
  }

  double largestEdgeShift() const { return largestShift_; }

 private:
  // A zero crossing between frame k - 1 and k of the buffer: an edge of the
  // wave when it lies well inside a tone.
  void Crossing(std::int64_t frame, const StreamStretch& stretch, std::size_t k, float before, float after) {
    // A straight line between the two samples gives the crossing to a fraction of a frame: 0.2
    // then -0.6 puts it 0.2 / 0.8 = 0.25 of the way. The signs differ, so the divisor is never
    // zero. For k = 0 the result is at most 0, in the step from the previous buffer.
    const double between = static_cast<double>(k) - 1.0 + before / (before - after);
    const double program = Position(stretch, between);
    const ScheduledTone* tone = ToneAt(program);
    if (tone == nullptr) {
      // Breaks the chain, so that the next edge inside a tone is not measured against one from
      // before the interruption.
      previous_ = nullptr;
      return;
    }
    // The instant the device plays it, in samples of the host's clock.
    const double heard = (static_cast<double>(frame) + between) / framesPerSample_ + kStart_s * kSampleHz;
    const double half = static_cast<double>(PeriodCycles(tone->divisor)) * kSampleHz / kTimerHz / 2.0;
    // The first edge in a tone only sets the reference; from the second on, the distance to the
    // edge before is compared with half a period.
    if (previous_ == tone) largestShift_ = std::max(largestShift_, std::abs(heard - previousHeard_ - half));
    previous_ = tone;
    previousHeard_ = heard;
  }

  // The tone whose wave sounds at `program` at least a period from its ends.
  const ScheduledTone* ToneAt(double program) {
    while (next_ < tones_.size() && ExactSample(tones_[next_].end) < program) ++next_;
    // The index only moves forward, past tones that ended before this position, so the whole run
    // costs one walk through the list.
    if (next_ == tones_.size()) return nullptr;
    const ScheduledTone& tone = tones_[next_];
    const double period = static_cast<double>(PeriodCycles(tone.divisor)) * kSampleHz / kTimerHz;
    if (program < ExactSample(tone.start) + period || program > ExactSample(tone.end) - period) return nullptr;
    return &tone;
  }

  static double ExactSample(TimerCycles cycles) {
    const SamplePosition position = SamplePositionOfCycle(cycles);
    return static_cast<double>(position.whole) + position.fraction;
  }

  const std::vector<ScheduledTone>& tones_;
  double framesPerSample_;
  std::size_t next_ = 0;
  float last_ = 0.0f;
  const ScheduledTone* previous_ = nullptr;
  double previousHeard_ = 0;
  double largestShift_ = 0;
};

}  // namespace

// The tones come out sorted by start and without overlap, which the hand-over and the searches
// below rely on. The opening beeps are added whatever `seconds` is, and the last half stroke may
// start after the end.
std::vector<ScheduledTone> WorkoutTones(double seconds) {
  std::vector<ScheduledTone> tones;
  const auto end = static_cast<TimerCycles>(seconds * kTimerHz);
  TimerCycles at = kTimerHz;
  for (int pair = 0; pair < 15; ++pair) {
    AddTone(tones, at, 330, 1193);
    AddTone(tones, at + 330 * kPeriod, 330, 2386);
    at += 660 * kPeriod;  // queued pairs follow without a gap
  }
  while (at < end) {
    for (int stroke = 0; stroke < 22 && at < end; ++stroke) {
      AddTone(tones, at, 165, 5965);
      AddTone(tones, at + 2 * kTimerHz, 165, 11931);
      // The odd periods added here, and taken off after each beat, keep the spacing from being a
      // whole number of seconds.
      at += 4 * kTimerHz + 3 * kPeriod;
    }
    for (int beat = 0; beat < 30 && at < end; ++beat) {
      AddTone(tones, at, 33, 11931);
      at += 2 * kTimerHz - 5 * kPeriod;
    }
  }
  return tones;
}

DriftFigures PlayOnDriftingDevice(const std::vector<ScheduledTone>& tones, double ppm, double seconds) {
  const double framesPerSample = 1.0 + ppm * 1e-6;
  SpeakerStream stream(kLag);
  Listener listener(tones, ppm);
  DriftFigures figures;
  std::vector<float> out(kBuffer);
  std::size_t handed = 0;
  const ScheduledTone* lastOnset = nullptr;
  double lastOnsetHeard = 0;
  // A fast device plays more frames in the same host time: at 100 ppm, 1.0001 frames for each host
  // sample.
  const auto frames = static_cast<std::int64_t>(seconds * kSampleHz * framesPerSample);
  for (std::int64_t frame = 0, callback = 0; frame < frames; frame += static_cast<std::int64_t>(kBuffer), ++callback) {
    // The host time at which the callback runs: when the buffer's first frame is due, plus the
    // lateness. Callback 0 is on time, callback 1 is 0.919 * 3 = 2.757 ms late.
    const double instant = kStart_s + static_cast<double>(frame) / (kSampleHz * framesPerSample) + Lateness(callback);
    const auto nowSample = static_cast<std::int64_t>(std::floor(instant * kSampleHz));
    // The program hands each tone over at its start.
    while (handed < tones.size() && SampleAtCycle(tones[handed].start) <= nowSample) {
      stream.score().tones.Add(tones[handed]);
      ++handed;
    }
    // The stretch must be read right after the fill, as it describes the buffer just made; the
    // onset search and the listener both convert positions with it.
    stream.Fill(nowSample, out);
    const StreamStretch stretch = stream.lastStretch();
    figures.largestStep = std::max(figures.largestStep, LargestStep(out));
    // Onsets that fall in this buffer.
    for (std::size_t i = handed; i-- > 0;) {
      // The frame of this buffer at which the tone starts. The walk goes from the newest tone
      // back: one at frame 512 or later is still to come and is passed over, and the first one
      // below that settles the search, since older tones start earlier still.
      const double at = (static_cast<double>(SampleAtCycle(tones[i].start)) - Position(stretch, 0)) / stretch.rate;
      if (at >= static_cast<double>(kBuffer)) continue;
      // Comparing with the last onset keeps a tone from being timed again if its start also maps
      // into the next buffer.
      if (at >= 0 && &tones[i] != lastOnset) {
        lastOnset = &tones[i];
        lastOnsetHeard = (static_cast<double>(frame) + at) / framesPerSample + kStart_s * kSampleHz;
      }
      break;
    }
    listener.Hear(frame, stretch, out);
  }
  figures.largestEdgeShift_samples = listener.largestEdgeShift();
  if (lastOnset != nullptr) {
    const double delay = lastOnsetHeard - static_cast<double>(SampleAtCycle(lastOnset->start));
    // The lag counts from the callback, which runs on average 1.4985 ms after the buffer is due,
    // so the expected delay is shorter by that much.
    const double nominal = static_cast<double>(kLag) - MeanLateness() * kSampleHz;
    figures.onsetError_ms = (delay - nominal) * 1000.0 / kSampleHz;
  }
  // The same tones on an exact clock, in pieces of a minute.
  SpeakerScore exact;
  SpeakerFilterState state;
  std::vector<float> minute(static_cast<std::size_t>(60 * kSampleHz));
  std::size_t added = 0;
  for (std::int64_t first = 0; first < static_cast<std::int64_t>(seconds * kSampleHz);
       first += static_cast<std::int64_t>(minute.size())) {
    const std::int64_t next = first + static_cast<std::int64_t>(minute.size());
    while (added < tones.size() && SampleAtCycle(tones[added].start) < next) exact.tones.Add(tones[added++]);
    // Tones starting within this minute have to be in the score before it is rendered, and ended
    // ones may go only afterwards. The filter state carries over from one minute to the next.
    RenderSpeaker(exact, first, minute, state);
    exact.tones.ForgetEndedBy(CycleAtSample(next));
    figures.edgeStep = std::max(figures.edgeStep, LargestStep(minute));
  }
  return figures;
}

}  // namespace vornak::test
