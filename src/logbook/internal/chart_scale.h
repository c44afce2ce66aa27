// What the progress chart shows, the same as text and as a picture: the
// newest workouts that fit, and a pulse axis that holds every reading and
// every zone among them.
#pragma once

#include <span>
#include <vector>

#include "logbook/log_entry.h"

namespace vornak {

struct PulseScale {
  int low = 0;   // beats a minute at the bottom of the axis, a multiple of 10
  int high = 0;  // at the top, a multiple of 10 above low
};

// The last `room` entries (all when fewer).
std::span<const LogEntry> NewestEntries(const std::vector<LogEntry>& entries, std::size_t room);

PulseScale ScaleOf(std::span<const LogEntry> shown);

// The level as the chart draws it: 0 to 10 (a damaged profile's levels
// held to that).
int ChartLevel(const LogEntry& entry);

}  // namespace vornak
