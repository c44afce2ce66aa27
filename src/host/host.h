// The seam between the emulated PC and the machine it runs on. A host knows
// nothing of the program: it gives time, shows the video memory, delivers key
// events and sounds the speaker. The program owns the loop and calls in.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "host/key_event.h"
#include "host/seat_status.h"
#include "host/speaker_schedule.h"
#include "host/video_memory.h"

namespace vornak {

using Nanoseconds = std::chrono::nanoseconds;

struct CalendarTime {
  int year = 1990, month = 7, day = 15;
  int hour = 9, minute = 0, second = 0, hundredth = 0;
};

class Host {
 public:
  virtual ~Host() = default;

  // Monotonic time since the host was created. Called by the platform for
  // every clock reading; never goes backwards.
  virtual Nanoseconds Now() = 0;

  // Wall-clock date and time of day at the instant Now() read zero. Read once
  // at start; the platform advances it with the monotonic clock.
  virtual CalendarTime StartTime() = 0;

  // Shows the video memory. Called by the platform each time the program is
  // about to wait; a host may skip frames that would come too fast or that
  // show nothing new (VideoMemory::generation).
  virtual void Present(const VideoMemory& video) = 0;

  // Blocks until the next input event or until `deadline` (in Now() time,
  // none: no limit), whichever comes first; returns kTimeout at the
  // deadline. The only place where the program blocks.
  virtual HostEvent WaitEvent(std::optional<Nanoseconds> deadline) = 0;

  // A tone admitted by the tone service. Tones arrive in time order and never
  // overlap; `tone.start` may lie slightly in the future.
  virtual void SoundTone(const ScheduledTone& tone) = 0;

  // Cuts every tone sounding at or after `at` (the tone service's stop).
  virtual void StopTones(TimerCycles at) = 0;

  // What the status panel shows the rower, told each time the program draws
  // it (a workout's phases, the pulse count, the countdowns). The picture
  // shows it already: a host may show it again where the picture is small,
  // and most ignore it.
  virtual void ShowSeatStatus(const SeatStatus& status) { static_cast<void>(status); }

  // The console bell (character code 7 on the PC console).
  virtual void RingBell() = 0;

  // The program ends with `status`; the host gives back the terminal or the
  // display it took. Called once, last.
  virtual void Shutdown(int status) = 0;
};

}  // namespace vornak
