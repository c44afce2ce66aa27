// The whole program on the simulated host, run in a child process that first
// changes itself to refuse files the way a test wants (support/
// file_restrictions.h). The profile is read back inside the child, where any
// file system mounted there is seen.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "support/fake_file_system.h"
#include "support/program_run.h"

namespace vornak::test {

struct IsolatedRun {
  std::string skipped;  // why the set-up was not possible here; empty when the program ran
  ProgramRun run;
  std::optional<Bytes> profileAfter;  // vornak20.dat when the program had ended
  std::size_t pictureBytesRead = 0;
  long peakMemoryKiB = 0;  // of the child, which starts as big as the test process
};

// Runs `setUp` in a child (false: it is not possible here, the reason in its
// argument), then the program with `script` from the current directory of
// the child, which `setUp` may change.
IsolatedRun RunIsolated(const std::function<bool(std::string& why)>& setUp, const std::string& script,
                        const CalendarTime& start = {});

// The resident set of this process now, in KiB.
long ResidentMemoryKiB();

}  // namespace vornak::test
