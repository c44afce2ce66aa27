#include "host/audio/stream_clock.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vornak {
namespace {

// The tracking filter's weights of one callback's surprise: in the lag it
// follows, and in the lag's rate of change (critically damped).
constexpr double kLagWeight = 1.0 / 32.0;
constexpr double kDriftWeight = kLagWeight * kLagWeight / (2.0 - kLagWeight);
// Part of the lag taken in per callback once beyond the tolerance; at least
// one sample.
constexpr double kCorrectionRate = 1.0 / 8.0;

}  // namespace

std::int64_t StreamClock::SampleOfFrame(std::int64_t frame, std::int64_t nowSample) {
  const std::int64_t target = nowSample - lag_;
  const std::int64_t frames = frame - lastFrame_;
  lastFrame_ = frame;
  if (!anchored_ || frames <= 0) {
    anchored_ = true;
    offset_ = target - frame;
    lagging_ = 0.0;
    return target;
  }
  const auto measured = static_cast<double>(target - (frame + offset_));
  const double expected = lagging_ + drift_ * static_cast<double>(frames);
  const double surprise = measured - expected;
  if (std::abs(surprise) > static_cast<double>(kResyncSamples)) {
    offset_ = target - frame;
    lagging_ = 0.0;
    return target;
  }
  lagging_ = expected + kLagWeight * surprise;
  drift_ += kDriftWeight * surprise / static_cast<double>(frames);
  if (std::abs(lagging_) > static_cast<double>(kToleratedSamples)) {
    const double step = std::copysign(std::max(1.0, std::floor(std::abs(lagging_) * kCorrectionRate)), lagging_);
    const auto samples = static_cast<std::int64_t>(step);
    offset_ += samples;
    corrected_ += samples;
    lagging_ -= step;
  }
  return frame + offset_;
}

}  // namespace vornak
