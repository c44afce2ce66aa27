// The real hosts' clock. The program's time, the sound stream's time and
// every wait of a real host read CLOCK_BOOTTIME, which goes on counting while
// the machine is suspended: a program left open through the night wakes up
// on today's time and date, and a wait that was due while the machine slept
// is over as soon as it wakes. (The steady clock stops during a suspend.)
#pragma once

#include <chrono>
#include <optional>

#include "host/host.h"

namespace vornak {

// Time since the machine booted, suspended time included; never goes back.
Nanoseconds BootTimeNow();

// Blocks until BootTimeNow() reaches `at`; returns at once when it has. A
// suspend during the sleep ends it on waking if `at` passed meanwhile.
void SleepUntilBootTime(Nanoseconds at);

// A host's clock: BootTimeNow() since the host started.
class BootClock {
 public:
  BootClock() : origin_(BootTimeNow()) {}
  // The boot-time reading at which Now() read zero.
  Nanoseconds origin() const { return origin_; }
  Nanoseconds Now() const { return BootTimeNow() - origin_; }

 private:
  Nanoseconds origin_;
};

// A file descriptor that becomes readable once BootTimeNow() reaches the
// instant it is set to, for a host that waits in poll(): poll's own timeout
// runs on a clock that stops during a suspend, this one does not. Without
// the kernel's support (timerfd) fd() is -1 and the host relies on the
// timeout alone.
class BootAlarm {
 public:
  BootAlarm();
  ~BootAlarm();
  BootAlarm(const BootAlarm&) = delete;
  BootAlarm& operator=(const BootAlarm&) = delete;

  int fd() const { return fd_; }
  // Readable from `at` (a BootTimeNow() reading) on; none: never. Setting it
  // again replaces the instant and clears a past expiry.
  void Set(std::optional<Nanoseconds> at);

 private:
  int fd_;
};

}  // namespace vornak
