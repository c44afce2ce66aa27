// What the window and the terminal hosts share: the machine's clock (boot
// time, host/boot_clock.h) and the wall-clock time at its zero, the sound
// device that plays the speaker schedule on that clock, and the frame of
// every wait around the host's own blocking step. Each host adds its screen,
// its keyboard and its signals through the hooks below, and brings the
// sound device: it hands over the opener of its speaker output (the SDL2
// one, host/audio/sdl_speaker_output.h), so that this library, below every
// host, links no sound system.
#pragma once

#include <poll.h>

#include <functional>
#include <memory>
#include <optional>

#include "host/boot_clock.h"
#include "host/event_backlog.h"
#include "host/host.h"
#include "host/speaker_output.h"
#include "host/watched_input.h"

namespace vornak {

class RealHost : public Host {
 public:
  RealHost(const RealHost&) = delete;
  RealHost& operator=(const RealHost&) = delete;

  Nanoseconds Now() final { return clock_.Now(); }
  CalendarTime StartTime() final { return startTime_; }
  // A quit noted before or during the wait takes the place of its event;
  // once the host closed, every wait ends at once with the quit.
  HostEvent WaitEvent(std::optional<Nanoseconds> deadline) final;
  // Played on the sound device; nothing without one.
  void SoundTone(const ScheduledTone& tone) final;
  void StopTones(TimerCycles at) final;

  // Watches `input` in every wait from now on; called by main before the
  // program runs (none: nothing is watched, and no such code runs).
  void Watch(std::optional<WatchedInput> input) {
    watched_ = std::move(input);
    watchedMore_ = false;
  }

 protected:
  // Reads the clocks and opens the speaker output with `openSpeaker` on
  // them; without a sound device the host runs the same, silent.
  explicit RealHost(SpeakerOpener openSpeaker);

  const BootClock& clock() const { return clock_; }
  EventBacklog& backlog() { return backlog_; }
  bool closed() const { return closed_; }
  // The watched input's descriptor and events for a host's block: fd -1
  // when there is none.
  pollfd WatchedPoll() const;
  // Handles the watched input when `ready` (its poll result) says so.
  void TakeWatched(const pollfd& ready);
  // Rings the bell on the sound device; false when there is none.
  bool RingSpeakerBell();
  // The start of the host's end: from here on every wait ends at once and
  // the speaker is silent (its device closed). False when the host closed
  // before, so that the end runs once.
  bool StartClosing();

 private:
  // The host's signal handlers' view of the wait: true on entering it,
  // false before the signals are taken for the last time.
  virtual void SetWaiting(bool waiting) = 0;
  // Takes the signals that came (noting a quit in the backlog); never blocks.
  virtual void TakeSignals() = 0;
  // Brings the screen up to date (frames due, the blink phase) and returns
  // the instant the deadline is checked against.
  virtual Nanoseconds ShowDue() = 0;
  // Blocks until something happens or the deadline comes, and keeps what
  // came in the backlog. It may return with nothing kept.
  virtual void Block(std::optional<Nanoseconds> deadline, Nanoseconds now) = 0;

  HostEvent WaitHere(std::optional<Nanoseconds> deadline);
  // Hands the watched input the wait's deadline, and keeps what it did.
  void ProcessWatched();

  BootClock clock_;
  CalendarTime startTime_;
  std::unique_ptr<SpeakerOutput> speaker_;  // none without a sound device
  EventBacklog backlog_;
  bool closed_ = false;
  std::optional<WatchedInput> watched_;
  bool watchedNews_ = false;                 // the watched input's news, not yet told
  bool watchedMore_ = false;                 // it holds more than it handled
  std::optional<Nanoseconds> waitDeadline_;  // of the wait under way
};

}  // namespace vornak
