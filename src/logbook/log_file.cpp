/*
 * Ties the shared table-file routines to the workout log: kLog describes the file to them, LogLine
 * formats what is appended and ParseLog interprets what is read, while two helpers word the
 * failure reports.
 */
#include "logbook/log_file.h"

#include "logbook/internal/table_file.h"
#include "storage/file_places.h"

namespace vornak {
namespace {

// A line a workout, a few hundred bytes.
const TableFile kLog{kLogbookFileName, kLogHeader, StartOfLog, "workout log", off_t{64} << 20};

}  // namespace

std::string AppendToLog(const LogEntry& entry, FileSystem& files) {
  // The layout arrives through the callback, so the line can match an older log's header; ParseLog
  // splits each line by the field count of that header.
  return AppendToTable(kLog, files, [&entry](LogLayout layout) { return LogLine(entry, layout); });
}

ParsedLog ReadLog(FileSystem& files) {
  TableText read = ReadTableText(kLog, files);
  if (!read.error.empty()) {
    ParsedLog log;
    // Only a missing file gets the friendlier wording; other read errors pass through unchanged.
    log.error = read.missing ? std::string("no workout has been logged yet: there is no ") + kLogbookFileName
                             : std::move(read.error);
    return log;
  }
  return ParseLog(read.text);
}

std::string LogFailureReport(const std::string& firstFailure, int failures) {
  std::string report = "the workout log was not written: " + firstFailure + "; ";
  // Noun and verb change together: 1 gives "1 workout is", 3 gives "3 workouts are".
  report += failures == 1 ? "1 workout is" : std::to_string(failures) + " workouts are";
  return report + " missing from it (the profile was saved as usual)";
}

std::string HeartRateFailureReport(const std::string& firstFailure, int failures) {
  std::string report = "the heart-rate readings were not written: " + firstFailure + "; ";
  report += failures == 1 ? "1 workout's are" : std::to_string(failures) + " workouts' are";
  return report + " missing (the profile and the workout log were saved as usual)";
}

}  // namespace vornak
