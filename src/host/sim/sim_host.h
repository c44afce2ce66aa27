// The simulated PC host: the smallest complete host, and the one a new port
// starts from. Its clock is virtual: it stands still while the program works
// and jumps to a wait's deadline when no key is queued, so an hour of
// workout passes in a moment and every run is the same. Keys are queued
// beforehand, tones are written down instead of sounded, and the video
// memory shown last is kept to be read back. Tests install it directly; the
// script driver (script_driver.h) runs it from a script for the runner.
#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "host/host.h"

namespace vornak {

// The status the program is told to quit with when it waits for a key that
// can never come: none is queued and the wait has no deadline.
inline constexpr int kInputEndedStatus = 2;

class SimHost : public Host {
 public:
  // The wall clock reads `start` when the virtual clock reads zero.
  explicit SimHost(const CalendarTime& start = {});

  Nanoseconds Now() override { return now_; }
  CalendarTime StartTime() override { return start_; }
  void Present(const VideoMemory& video) override { video_ = &video; }
  // The first queued key event; with none the clock jumps to the deadline
  // (a deadline already past leaves it) and the wait times out; with
  // neither, kQuit with kInputEndedStatus.
  HostEvent WaitEvent(std::optional<Nanoseconds> deadline) override;
  void SoundTone(const ScheduledTone& tone) override { tones_.push_back(tone); }
  void StopTones(TimerCycles at) override;
  void ShowSeatStatus(const SeatStatus& status) override { seat_ = status; }
  void RingBell() override { ++bells_; }
  void Shutdown(int status) override { shutdownStatus_ = status; }

  // The machine's side, for tests and the script driver.
  // Queues a key event (or a break or a modifier) for the next wait.
  void Press(const HostEvent& event) { keys_.push_back(event); }
  bool KeysQueued() const { return !keys_.empty(); }
  // Moves the virtual clock on to `time`; a time already past leaves it.
  void AdvanceTo(Nanoseconds time);
  // What the program showed at its last wait; none before the first.
  const VideoMemory* video() const { return video_; }
  // Every tone that sounded, cut where a stop cut it.
  const std::vector<ScheduledTone>& tones() const { return tones_; }
  int bells() const { return bells_; }
  // What the program told the rower last; none before it first did.
  const std::optional<SeatStatus>& seat() const { return seat_; }
  std::optional<int> shutdownStatus() const { return shutdownStatus_; }

 private:
  CalendarTime start_;
  Nanoseconds now_{0};
  std::deque<HostEvent> keys_;
  const VideoMemory* video_ = nullptr;
  std::vector<ScheduledTone> tones_;
  int bells_ = 0;
  std::optional<SeatStatus> seat_;
  std::optional<int> shutdownStatus_;
};

}  // namespace vornak
