// The progress view's chart as text: beats a minute against the target zone
// over the workouts, and below it the level on the same axis.
#pragma once

#include <string>
#include <vector>

#include "logbook/log_entry.h"

namespace vornak {

// Lines at most `columns` wide (at least 40 are used), each ended by a line
// feed: the newest workouts that fit, one to three columns each. Unicode
// block characters when `unicode`, ASCII otherwise. `entries` is not empty.
std::string ProgressChart(const std::vector<LogEntry>& entries, int columns, bool unicode);

}  // namespace vornak
