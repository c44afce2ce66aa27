// The end through the fatal report, as a whole-program test sees it.
#pragma once

#include <string>
#include <string_view>

#include "support/program_run.h"

namespace vornak::test {

// Script lines for the report: awaited, shown twice ten minutes apart (it
// waits for its key however long), then the key that ends the run.
inline const std::string kAwaitReport = "until Hit any key to return to system\nscreen\nwait 600\nscreen\nkey Enter\n";

// Expects the run of a script ending in kAwaitReport to have ended through
// the report of `message`, after its key, with exit status 0.
void ExpectFatalEnd(const ProgramRun& run, std::string_view message);

}  // namespace vornak::test
