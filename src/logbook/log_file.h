// The workout log file, vornak20-logbook.csv, opened by its plain name
// through the file system seam, like the profile. It is opened for one
// append or one reading and closed right after.
#pragma once

#include <functional>
#include <string>

#include "logbook/log_csv.h"
#include "logbook/log_entry.h"
#include "storage/file_system.h"

namespace vornak {

// Appends the line of `entry`, with the header first when the file is new or
// empty, in one write that the kernel puts at the file's end (O_APPEND), so
// that nothing there is ever overwritten or cut, whoever else appends. A last
// line without its line end (an editor's save, or a write the disk took only
// part of) gets one first; the file's own line ends (LF, CR LF or CR) are
// kept. A header cut off by a first write is completed. A file that does not
// begin with the log's header is not a log and is left alone. Never ends the
// program: returns why the line could not be written, or nothing.
std::string AppendToLog(const LogEntry& entry, FileSystem& files);

// The log's workouts, in the order of the file, as ParseLog reads them
// (damaged lines left out, each named in a warning); a missing or
// unreadable file, or one that is no log, gives an error that says which.
ParsedLog ReadLog(FileSystem& files);

// What the program tells on standard error once it has ended and given the
// terminal back, when workouts could not be logged: `firstFailure` from
// AppendToLog, `failures` the number of workouts that were not logged.
std::string LogFailureReport(const std::string& firstFailure, int failures);

// The same for the heart-rate file: `firstFailure` from AppendHeartRates.
std::string HeartRateFailureReport(const std::string& firstFailure, int failures);

// The log's part in a run of the program, kept by the main loop.
struct LogbookState {
  int utcOffsetMinutes = 0;  // local time minus UTC, for the times the log writes
  std::string firstFailure;  // the first append that failed; empty while none did
  int failures = 0;          // workouts that could not be logged
  // When set, called by the main loop at each append that failed, right
  // after it and before the program goes on: why (as AppendToLog says it)
  // and the workout's line, with its line end, in the layout kLogHeader
  // names. It is the one way a host learns of it during the run (the web
  // page offers the line for download at once); it must not throw.
  std::function<void(const std::string& failure, const std::string& line)> onLogFailure;
  // The same for the heart-rate file (with a strap only).
  std::string firstHeartRateFailure;
  int heartRateFailures = 0;
};

}  // namespace vornak
