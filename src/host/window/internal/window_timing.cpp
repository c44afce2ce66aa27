/*
 * Turns wake instants into millisecond timeouts for the event wait, and a refresh rate into the
 * least spacing between frames.
 */
#include "host/window/internal/window_timing.h"

#include <algorithm>
#include <limits>

namespace vornak {
namespace {

constexpr int kUnknownRefreshHz = 60;
constexpr std::int64_t kNanosecondsPerMillisecond = 1'000'000;

}  // namespace

int WaitTimeoutMs(Nanoseconds now, std::optional<Nanoseconds> wake) {
  if (!wake) return -1;
  if (*wake <= now) return 0;
  const std::int64_t rest = (*wake - now).count();
  // Adding one nanosecond short of a millisecond rounds up: 1'200'000 ns gives 2, where 1 would
  // wake early.
  const std::int64_t ms = (rest + kNanosecondsPerMillisecond - 1) / kNanosecondsPerMillisecond;
  // Clamped before the narrowing, as a far instant can exceed int.
  return static_cast<int>(std::min<std::int64_t>(ms, std::numeric_limits<int>::max()));
}

int SuspendAwareTimeoutMs(Nanoseconds now, std::optional<Nanoseconds> wake) {
  if (!wake) return -1;
  return WaitTimeoutMs(now, std::min(*wake, now + kLongestTimedWait));
}

void FramePacer::SetRefreshRate(int refreshHz) {
  const int hz = refreshHz > 0 ? refreshHz : kUnknownRefreshHz;
  interval_ = Nanoseconds(std::chrono::seconds(1)) / hz;
}

}  // namespace vornak
