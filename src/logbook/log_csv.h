// The workout log's text. The program writes a header line, then one CSV
// line a workout, fields quoted where CSV needs it, UTF-8, every line ended
// by a line feed. It reads that and what a spreadsheet or an editor saves
// of it: a UTF-8 byte-order mark, any field quoted, CR LF, CR or LF line
// ends, no line end after the last line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "logbook/log_entry.h"
#include "logbook/table_start.h"

namespace vornak {

// The first line of a new log, with its line end.
extern const std::string_view kLogHeader;

// The layout a new log gets, which kLogHeader names.
extern const LogLayout kNewestLogLayout;

// One line for `entry` in `layout`, with its line end; a heart rate no heart
// beats (log_entry.h) is written as none.
std::string LogLine(const LogEntry& entry, LogLayout layout = kNewestLogLayout);

// Whether `firstLine`, the first line of a file, is the header of a log of
// any layout this program reads: exactly the log's field names, each quoted
// or not, after a byte-order mark or none. The line may end with its line end
// (CR LF, CR or LF) or not.
bool IsLogHeader(std::string_view firstLine);

// `bytes` are the first bytes of a file, all of it when `whole`; a header
// is never longer than they are.
LogStart StartOfLog(std::string_view bytes, bool whole);

struct ParsedLog {
  std::vector<LogEntry> entries;      // the lines read, in the order of the file
  std::vector<std::string> warnings;  // one for each damaged line left out, naming it
  std::string error;                  // the text is no log at all; then there are no entries and no warnings
};

// Reads the whole text of a log. Its first line must be a header
// (IsLogHeader), else the text is no log: an error naming line 1. The header
// picks the layout its lines are read by. A line that is not what LogLine
// writes is left out with a warning naming the file, the line and the field,
// with the file's bytes shown as printable text; blank lines (nothing but
// spaces, tabs and commas, as a spreadsheet writes an empty row) are skipped.
// Lines end at their line end whatever the quotes, so a damaged quote harms
// its line only. An empty text, and the beginning of the header alone (a
// first write cut off), is a log without workouts. A heart-rate field that
// is a whole number no heart beats (32767, as earlier versions wrote a
// strap's glitch) reads as none, and its line stands.
ParsedLog ParseLog(std::string_view text);

}  // namespace vornak
