/*
 * Picks the workouts the progress chart shows and works out a pulse axis in whole tens that
 * encloses their readings and zones.
 */
#include "logbook/internal/chart_scale.h"

#include <algorithm>

namespace vornak {

std::span<const LogEntry> NewestEntries(const std::vector<LogEntry>& entries, std::size_t room) {
  const std::size_t count = std::min(entries.size(), room);
  return std::span<const LogEntry>(entries).subspan(entries.size() - count);
}

PulseScale ScaleOf(std::span<const LogEntry> shown) {
  // With no entries these pass the clamps as 300 and 0, and the axis comes out as 300 to 310.
  int low = 1000, high = -1000;
  for (const LogEntry& e : shown) {
    low = std::min({low, static_cast<int>(e.pulseBpm), static_cast<int>(e.zoneLower)});
    high = std::max({high, static_cast<int>(e.pulseBpm), static_cast<int>(e.zoneUpper)});
  }
  // Readings far off the page (a mistyped count) are held to the axis.
  low = std::clamp(low, 0, 300);
  high = std::clamp(high, 0, 300);
  PulseScale scale;
  scale.low = low / 10 * 10;
  // Low rounds down and high rounds up, so 58 to 143 gives 50 to 150. Equal ends such as 60 and 60
  // give 60 to 70, so the axis always has a height to divide by.
  scale.high = std::max(scale.low + 10, (high + 9) / 10 * 10);
  return scale;
}

int ChartLevel(const LogEntry& entry) { return std::clamp(static_cast<int>(entry.level), 0, 10); }

}  // namespace vornak
