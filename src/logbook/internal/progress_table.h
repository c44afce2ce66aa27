// The progress view's table: the last workouts of the log, one a line.
#pragma once

#include <string>
#include <vector>

#include "logbook/log_entry.h"

namespace vornak {

// Rows the table shows at most: the newest workouts.
inline constexpr std::size_t kTableRows = 15;

// A title line, a head line and a line for each of the last kTableRows
// entries, each ended by a line feed; at most `columns` wide (80 columns
// hold every field, fewer the date, level, pulse, zone and move only).
// Names beyond ASCII are shown as "?" unless `unicode`. `entries` is not
// empty.
std::string ProgressTable(const std::vector<LogEntry>& entries, int columns, bool unicode);

}  // namespace vornak
