// The window's clock arithmetic: the blink phase of the PC display, the cap
// of one frame per display refresh, and the timeout of the event wait. Pure,
// so that the waits can be checked without a clock.
#pragma once

#include <chrono>
#include <optional>

#include "host/host.h"

namespace vornak {

// Blinking characters and the text cursor show for one half period and hide
// for the next, as the PC's display does from its frame counter (16 frames
// at 60 a second).
inline constexpr Nanoseconds kBlinkHalfPeriod{266'666'667};

// Whether blinking things show at `now` (time since the window opened); they
// show in the first half period.
bool BlinkVisibleAt(Nanoseconds now);

// The first instant after `now` at which the blink phase changes; none when
// nothing blinks.
std::optional<Nanoseconds> NextBlinkChange(Nanoseconds now, bool blinks);

// The earlier of two instants, where none means never.
std::optional<Nanoseconds> Earliest(std::optional<Nanoseconds> a, std::optional<Nanoseconds> b);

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
