// The simulated PC host: a virtual clock that moves only while the program
// waits, keys pressed by a script, the screen read back as text or PNG, and
// the speaker written down as a tone log. Tests and the vornak20-sim runner
// drive the whole program through it.
#pragma once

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
};

class SimHost : public Host {
 public:
  explicit SimHost(SimOptions options);

  Nanoseconds Now() override { return now_; }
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
  bool ScreenShows(const std::string& text) const;
  HostEvent Fail(const std::string& why);
  double Seconds() const;
  void WriteToneLog() const;

  SimOptions options_;
  std::size_t next_ = 0;
  Nanoseconds now_{0};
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
