// The whole program on the simulated host, run from a script in a fresh
// temporary folder that holds its files.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/speaker_schedule.h"
#include "logbook/log_file.h"
#include "storage/file_system.h"

namespace vornak::test {

// A temporary folder that is the working directory while it lives.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

// A failed append of the log as the program told it at the write.
struct ToldLogFailure {
  std::string failure;
  std::string line;
  Nanoseconds at{0};  // the virtual time then
};

struct ProgramRun {
  int status = -1;
  std::string output;                // what the script's screen and state commands printed
  std::vector<ScheduledTone> tones;  // every tone that sounded
  Nanoseconds end{0};                // the virtual time at the end
  LogbookState logbook;              // the workout log's failures, as the program left them to be told
  std::vector<ToldLogFailure> toldAtWrite;  // each told through the logbook's onLogFailure
};

// Runs the program with its files opened through `files` until it ends or
// the script does.
ProgramRun RunScript(const std::string& script, FileSystem& files, const CalendarTime& start = {});

// The same with a heart-rate strap that the script's heart-rate commands
// play, as the runner's --heart-rate gives it.
ProgramRun RunScriptWithStrap(const std::string& script, FileSystem& files, const CalendarTime& start = {});

}  // namespace vornak::test
