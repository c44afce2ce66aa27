// The simulated PC host: a virtual clock that moves only while the program
// waits, keys pressed by a script, the screen read back as text or PNG, and
// the speaker written down as a tone log. Tests and the vornak20-sim runner
// drive the whole program through it. In the realtime mode the same script
// runs on the real clock of the real hosts (host/boot_clock.h): every stretch of time the virtual clock
// would skip is waited out for real, so the program's waits can be measured.
#pragma once

#include <chrono>
#include <deque>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/sim/sim_script.h"

namespace vornak {

// Exit statuses of the runner itself.
inline constexpr int kScriptEndedStatus = 2;   // the script ran out while the program ran
inline constexpr int kScriptFailedStatus = 3;  // `until` timed out, or a shot could not be written

struct SimOptions {
  CalendarTime start;
  std::vector<ScriptCommand> script;
  std::ostream* out = nullptr;  // screen, state and runner messages
  std::string tonesPath;        // where the tone log goes; empty: nowhere
  bool realtime = false;        // the real clock instead of the virtual one
};

class SimHost : public Host {
 public:
  explicit SimHost(SimOptions options);

  // The virtual clock; in the realtime mode the real hosts' clock (boot
  // time, which runs on through a suspend) since the host was made.
  Nanoseconds Now() override;
  CalendarTime StartTime() override { return options_.start; }
  void Present(const VideoMemory& video) override { video_ = &video; }
  HostEvent WaitEvent(std::optional<Nanoseconds> deadline) override;
  void SoundTone(const ScheduledTone& tone) override { tones_.push_back(tone); }
  void StopTones(TimerCycles at) override;
  void RingBell() override { ++bells_; }
  void Shutdown(int status) override;

  // For tests.
  const std::vector<ScheduledTone>& tones() const { return tones_; }
  int bells() const { return bells_; }
  std::optional<int> shutdownStatus() const { return shutdownStatus_; }

 private:
  struct Until {
    std::string text;
    Nanoseconds started;
  };

  // Carries out the next script command; false when there is none.
  bool Step();
  bool NextTakesNoTime() const;
  bool ScreenShows(const std::string& text) const;
  HostEvent Fail(const std::string& why);
  double Seconds();
  // Lets time pass up to `time`: the virtual clock jumps there, the realtime
  // mode blocks until then.
  void PassTo(Nanoseconds time);
  void WriteToneLog() const;

  SimOptions options_;
  std::size_t next_ = 0;
  Nanoseconds now_{0};     // the virtual clock
  Nanoseconds origin_{0};  // the realtime mode's zero, in boot time
  std::deque<HostEvent> pending_;
  std::optional<Nanoseconds> waitUntil_;
  std::optional<Until> until_;
  std::optional<int> quit_;
  const VideoMemory* video_ = nullptr;
  std::vector<ScheduledTone> tones_;
  int bells_ = 0;
  std::optional<int> shutdownStatus_;
};

}  // namespace vornak
