// Keeps a sound device's stream on the program's timer axis. The device plays
// its frames at its own clock, which runs a little fast or slow against the
// monotonic clock and may stall; this decides, at every audio callback, which
// program sample the callback's first frame is, so that sample n sounds a
// fixed delay after the instant n / kSampleHz s on the monotonic clock.
//
// The first callback anchors the stream: its first frame plays the sample of
// the callback's instant less `lag`. Later callbacks compare where the stream
// stands with where it should stand. The difference is followed by a small
// tracking filter, its size and its rate of change (the device clock's
// drift), smoothed over many callbacks since their instants jitter; once it
// passes kToleratedSamples it is taken in by skipping or repeating a sample
// now and then, a few at a time when far off. A difference larger than
// kResyncSamples (a stall, a suspend) is taken in at once.
//
// The lag covers tones handed over slightly late and the length of one
// callback's buffer: a tone that arrives up to lag - buffer after its start
// is still placed on its exact sample.
#pragma once

#include <cstdint>

namespace vornak {

class StreamClock {
 public:
  static constexpr std::int64_t kResyncSamples = 9600;   // 200 ms
  static constexpr std::int64_t kToleratedSamples = 96;  // 2 ms, left alone

  explicit StreamClock(std::int64_t lag_samples) : lag_(lag_samples) {}

  // `frame`: the device frames rendered before this callback; `nowSample`:
  // the program's sample at the callback's instant. Returns the program
  // sample that `frame` plays.
  std::int64_t SampleOfFrame(std::int64_t frame, std::int64_t nowSample);

  // Samples skipped (positive) or repeated (negative) so far to follow the
  // monotonic clock, resyncs left out.
  std::int64_t corrected() const { return corrected_; }

 private:
  std::int64_t lag_;
  bool anchored_ = false;
  std::int64_t offset_ = 0;  // program sample minus device frame
  std::int64_t lastFrame_ = 0;
  // Samples the stream lags behind where it should stand, as smoothed, and
  // how fast that grows, in samples per device frame.
  double lagging_ = 0.0;
  double drift_ = 0.0;
  std::int64_t corrected_ = 0;
};

}  // namespace vornak
