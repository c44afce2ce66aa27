// The window's clock arithmetic: the cap of one frame per display refresh
// and the timeout of the event wait (the blink phase it shares with the
// terminal: host/wait_timing.h). Pure, so that the waits can be checked
// without a clock.
#pragma once

#include <chrono>
#include <optional>

#include "host/host.h"

namespace vornak {

// The timeout for SDL_WaitEventTimeout to wake at `wake`: whole milliseconds
// rounded up, so that the rounding never cuts a wait short; 0 when `wake` has
// come; -1 (no limit) for none.
int WaitTimeoutMs(Nanoseconds now, std::optional<Nanoseconds> wake);

// SDL times its wait on a clock that stops while the machine is suspended,
// so a wait for an instant is cut into pieces of at most kLongestTimedWait:
// an instant that passed while the machine slept ends the wait that soon
// after it wakes. A wait for an event alone (no instant) stays whole.
inline constexpr Nanoseconds kLongestTimedWait{250'000'000};

// WaitTimeoutMs, at most kLongestTimedWait when there is an instant.
int SuspendAwareTimeoutMs(Nanoseconds now, std::optional<Nanoseconds> wake);

// Allows one frame per display refresh.
class FramePacer {
 public:
  // `refreshHz`: the display's rate, 0 when unknown (taken as 60).
  void SetRefreshRate(int refreshHz);
  Nanoseconds interval() const { return interval_; }
  // The first instant at which the next frame may be shown.
  Nanoseconds NextAllowed() const { return shown_ ? *shown_ + interval_ : Nanoseconds{0}; }
  bool MayShow(Nanoseconds now) const { return now >= NextAllowed(); }
  void Shown(Nanoseconds now) { shown_ = now; }

 private:
  Nanoseconds interval_{std::chrono::nanoseconds(std::chrono::seconds(1)) / 60};
  std::optional<Nanoseconds> shown_;
};

}  // namespace vornak
