// The whole program on a host: start-up, the main loop, and the end.
#pragma once

#include "host/heart_rate_source.h"
#include "host/host.h"
#include "logbook/log_file.h"
#include "platform/program_end.h"
#include "storage/file_system.h"

namespace vornak {

// Runs the program until it ends and returns its exit status. The fonts are
// the PC's 8x8 font (text in the graphics mode) and 8x16 font (text mode);
// the program's files are opened through `files`. Every finished workout is
// appended to the workout log, its times with `logbook`'s UTC offset (none:
// +00:00); a log that could not be written is left in `logbook` for the
// caller to report once the host has given the terminal or display back, and
// told at the write itself to `logbook`'s onLogFailure when it is set.
// After a fatal end, `fatal` (when given) holds what failed, for the caller
// to tell in plain words. With `heartRate` (a strap, --heart-rate) the
// workout shows the live rate and the pulse count is offered from the strap;
// without it the program is the one it always was.
int RunProgram(Host& host, const Font& graphicsFont, const Font& textFont, FileSystem& files,
               LogbookState* logbook = nullptr, FatalEnd* fatal = nullptr, HeartRateSource* heartRate = nullptr);

}  // namespace vornak
