// Keeps a sound device's stream on the program's timer axis. The device plays
// its frames at its own clock, which runs a little fast or slow against the
// host's clock and may stall; this decides, at every audio callback, where on
// the program's sample axis the callback's buffer lies and how fast it runs
// through it, so that sample n sounds a fixed delay after the instant
// n / kSampleHz s on the host's clock.
//
// The first callback anchors the stream: its first frame plays the sample of
// the callback's instant less `lag`. From then on a tracking filter follows
// where the stream should stand (the callbacks' instants jitter, so it
// smooths over many) and how fast that moves against the device's frames
// (the device clock's drift). The stream plays at that drift (smoothed once
// more), adjusted by a
// small part of its distance from where it should stand: a rate a few parts
// per million off 1 that changes smoothly, as audio players resample, so no
// sample is ever skipped or repeated. Only a stream more than kResyncSamples
// behind (the device stalled, the machine slept) asks for a jump forward,
// which the caller makes where no tone sounds (SpeakerStream). A device that
// rested (its audio thread stood still while nothing sounded) says so with
// Restart: however short the rest, the stream then stands where it should
// at once, and the drift it learnt stays.
//
// The lag covers tones handed over slightly late and the length of one
// callback's buffer: a tone that arrives up to lag - buffer after its start
// is still placed on its exact sample.
#pragma once

#include <cstdint>

#include "host/audio_clock.h"

namespace vornak {

class StreamClock {
 public:
  static constexpr std::int64_t kResyncSamples = 9600;  // 200 ms
  // The rate stays within this of 1, whatever the device does: SDL's drivers
  // without sound run several per cent off.
  static constexpr double kLargestRateChange = 0.1;

  explicit StreamClock(std::int64_t lag_samples) : lag_(lag_samples) {}

  // At every callback, before its buffer is rendered: `nowSample` is the
  // program's sample at the callback's instant. Updates where the stream
  // should stand and the rate of the coming buffer.
  void Follow(std::int64_t nowSample);

  // Where the coming buffer lies: the stream's position and rate.
  StreamStretch stretch() const { return {position_, rate_}; }
  // The stream stands more than kResyncSamples behind where it should.
  bool jumpWanted() const { return jumpWanted_; }
  // Puts the stream where it should stand; after Follow only.
  void Jump();
  // The device stood still and plays again from the coming buffer on: the
  // next Follow takes that callback's instant as where the stream should
  // stand, asks for a jump there when it is ahead, and leaves the drift as
  // it was (a rest says nothing of the device's clock).
  void Restart() { restarting_ = true; }
  // The coming buffer of `frames` frames was rendered at stretch().
  void Advance(std::int64_t frames);

 private:
  std::int64_t lag_;
  bool anchored_ = false;
  std::int64_t frame_ = 0;         // device frames rendered
  std::int64_t followed_ = 0;      // frame_ at the last Follow
  std::int64_t anchorSample_ = 0;  // where frame 0 would stand on a true device clock
  // Where the stream should stand at frame f: anchorSample_ + f + offset_,
  // as smoothed; offset_ changes by drift_ samples per frame.
  double offset_ = 0.0;
  double drift_ = 0.0;
  double rateDrift_ = 0.0;  // drift_ smoothed further, for the rate
  double wanted_ = 0.0;     // where it should stand now, less position_.whole
  SamplePosition position_;
  double rate_ = 1.0;
  bool jumpWanted_ = false;
  bool restarting_ = false;
};

}  // namespace vornak
