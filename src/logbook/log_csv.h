// The workout log's text: a header line, then one CSV line a workout, fields
// quoted where CSV needs it, UTF-8, every line ended by a line feed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "logbook/log_entry.h"

namespace vornak {

inline constexpr const char* kLogFileName = "vornak20-logbook.csv";

// The first line of the file, with its line end.
extern const std::string_view kLogHeader;

// One line for `entry`, with its line end.
std::string LogLine(const LogEntry& entry);

struct ParsedLog {
  std::vector<LogEntry> entries;  // in the order of the file
  std::string error;              // empty when every line was read
};

// Reads the whole text of a log. A last line without its line end is left
// out: it is a write that did not finish. Any other line that is not what
// LogLine writes is an error naming the file, the line and the field, with
// the file's bytes shown as printable text.
ParsedLog ParseLog(std::string_view text);

// TEMPORARY until the reader lands: the first line of a file is a log header.
bool IsLogHeader(std::string_view firstLine);

}  // namespace vornak
