// The script driver: runs the program on the simulated host from a script
// (sim_script.h), for the vornak20-sim runner and the whole-program tests.
// It stands in front of a SimHost, and while the program waits it carries
// out the script's commands in order: it queues their keys, lets their time
// pass, awaits a text on the screen, prints the screen, the state and what
// the rower was told last, and
// writes screenshots; at the end it writes the tone log. Every command acts
// while the program waits, so the program's work between two waits takes no
// time. In the realtime mode the same script runs on the real hosts' clock
// (host/boot_clock.h): every stretch of time the virtual clock would skip is
// waited out for real, so the program's waits can be measured.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/sim/sim_host.h"
#include "host/sim/sim_script.h"
#include "host/sim/sim_strap.h"

namespace vornak {

// Exit statuses of the runner itself.
inline constexpr int kScriptEndedStatus = kInputEndedStatus;  // the script ran out while the program ran
inline constexpr int kScriptFailedStatus = 3;                 // `until` timed out, or a shot could not be written

struct ScriptOptions {
  std::vector<ScriptCommand> script;
  std::ostream* out = nullptr;  // screen, state and runner messages
  std::string tonesPath;        // where the tone log goes; empty: nowhere
  bool realtime = false;        // the real clock instead of the virtual one
  // The strap that the script's heart-rate commands play (the runner's
  // --heart-rate); none: such a command fails the script.
  SimStrap* strap = nullptr;
};

class ScriptDriver : public Host {
 public:
  // Drives `host`, which outlives the driver.
  ScriptDriver(SimHost& host, ScriptOptions options);

  // The simulated host's clock; in the realtime mode the real hosts' clock
  // (boot time, which runs on through a suspend) since the driver was made,
  // while the simulated host's own clock stands still.
  Nanoseconds Now() override;
  CalendarTime StartTime() override { return host_.StartTime(); }
  void Present(const VideoMemory& video) override { host_.Present(video); }
  // Carries out the script until it gives the program an event: a key, the
  // deadline, or the end (kQuit with kScriptEndedStatus when the script
  // runs out, kScriptFailedStatus when a command fails).
  HostEvent WaitEvent(std::optional<Nanoseconds> deadline) override;
  void SoundTone(const ScheduledTone& tone) override { host_.SoundTone(tone); }
  void StopTones(TimerCycles at) override { host_.StopTones(at); }
  void ShowSeatStatus(const SeatStatus& status) override { host_.ShowSeatStatus(status); }
  void RingBell() override { host_.RingBell(); }
  // Writes the tone log, if one was asked for.
  void Shutdown(int status) override;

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
  HostEvent TimeOut(Nanoseconds deadline);
  double Seconds();
  // Lets time pass up to `time`: the virtual clock jumps there, the realtime
  // mode blocks until then.
  void PassTo(Nanoseconds time);
  void WriteToneLog() const;

  SimHost& host_;
  ScriptOptions options_;
  std::size_t next_ = 0;
  Nanoseconds origin_{0};  // the realtime mode's zero, in boot time
  std::optional<Nanoseconds> waitUntil_;
  std::optional<Until> until_;
  std::optional<int> quit_;
  bool strapNews_ = false;  // a heart-rate command acted, not yet told
};

}  // namespace vornak
