// The ways a running program ends. Every one of them arrives at the top as a
// ProgramEnd (see platform/program_end.h); FinishProgram then does what that
// end calls for on the screen and hands back the exit status.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/pc.h"
#include "platform/program_end.h"

namespace vornak {

// The orderly end: unwinds to the top, which returns the display to the
// start-up mode and ends with status 0.
[[noreturn]] void EndProgram();

// The exit status after the fatal error report, so that a script, a desktop
// launcher or a shell can tell a failure from an end by the menu (1 to 3
// are taken: cannot start, wrong usage, the simulator's failed script).
inline constexpr int kFatalEndStatus = 4;

// Performs `end` and shuts the host down; returns the process exit status:
// 0 after the orderly end and the break end, kFatalEndStatus after the fatal
// report; the host's own status when it asked the program to quit.
int FinishProgram(Pc& pc, const ProgramEnd& end);

// The fatal error report: the message line with the location, a blank row,
// "Hit any key to return to system" and a wait for one key. Returns false
// when the host asked to quit during that wait.
bool ReportFatalError(Pc& pc, std::string_view message, std::uint32_t location);

}  // namespace vornak
