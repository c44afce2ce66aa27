#include "host/audio/internal/stream_clock.h"

#include <algorithm>
#include <cmath>

namespace vornak {
namespace {

// The tracking filter's weights of one callback's surprise: in the offset it
// follows, and in the offset's rate of change (critically damped). Small, so
// that the callbacks' jitter of a few milliseconds averages out.
constexpr double kOffsetWeight = 1.0 / 64.0;
constexpr double kDriftWeight = kOffsetWeight * kOffsetWeight / (2.0 - kOffsetWeight);
// The rate follows the drift through a further smoothing over about a
// thousand callbacks (ten seconds), so the callbacks' jitter hardly moves it.
constexpr double kRateDriftWeight = 1.0 / 1000.0;
// The stream takes in its distance from where it should stand over this many
// frames (5 s): slow enough that the rate hardly moves, fast enough that a
// drift is taken in within seconds.
constexpr double kCatchUpFrames = 5.0 * kSampleHz;

double Limited(double rate) {
  return std::clamp(rate, 1.0 - StreamClock::kLargestRateChange, 1.0 + StreamClock::kLargestRateChange);
}

SamplePosition Moved(SamplePosition position, double samples) {
  const double sum = position.fraction + samples;
  const double whole = std::floor(sum);
  return {position.whole + static_cast<std::int64_t>(whole), sum - whole};
}

}  // namespace

void StreamClock::Follow(std::int64_t nowSample) {
  const std::int64_t target = nowSample - lag_;
  const std::int64_t frames = frame_ - followed_;
  followed_ = frame_;
  if (!anchored_) {
    anchored_ = true;
    anchorSample_ = target - frame_;
    position_ = {target, 0.0};
    return;
  }
  if (frames > 0) {
    const auto measured = static_cast<double>(target - (anchorSample_ + frame_));
    const double expected = offset_ + drift_ * static_cast<double>(frames);
    const double surprise = measured - expected;
    if (restarting_ || std::abs(surprise) > static_cast<double>(kResyncSamples)) {
      offset_ = measured;  // a rest, a stall or a suspend: the drift is what it was
    } else {
      offset_ = expected + kOffsetWeight * surprise;
      drift_ += kDriftWeight * surprise / static_cast<double>(frames);
    }
    rateDrift_ += kRateDriftWeight * (drift_ - rateDrift_);
  }
  wanted_ = static_cast<double>(anchorSample_ + frame_ - position_.whole) + offset_;
  const double distance = wanted_ - position_.fraction;
  // Only forward: a stream ahead of its place is slowed down instead, since a
  // jump back would play again what was heard already.
  jumpWanted_ = distance > (restarting_ ? 0.0 : static_cast<double>(kResyncSamples));
  restarting_ = false;
  rate_ = Limited(1.0 + rateDrift_ + (jumpWanted_ ? 0.0 : distance / kCatchUpFrames));
}

void StreamClock::Jump() {
  position_ = Moved({position_.whole, 0.0}, wanted_);
  jumpWanted_ = false;
  rate_ = Limited(1.0 + rateDrift_);
}

void StreamClock::Advance(std::int64_t frames) {
  position_ = Moved(position_, static_cast<double>(frames) * rate_);
  frame_ += frames;
}

}  // namespace vornak
