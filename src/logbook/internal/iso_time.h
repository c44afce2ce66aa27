// Dates and times as ISO 8601 text, the form the workout log and the export
// write them in.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "logbook/log_entry.h"

namespace vornak {

// "1990-07-15T09:00:17+02:00"; an offset of zero is "+00:00".
std::string LocalIsoText(const LocalDateTime& time);

// The same instant in UTC, as "1990-07-15T07:00:17Z".
std::string UtcIsoText(const LocalDateTime& time);

// Seconds from 1970-01-01 00:00:00 UTC to the instant.
long long UnixSeconds(const LocalDateTime& time);

// The same instant in UTC (offset 0), `seconds` later.
LocalDateTime UtcPlusSeconds(const LocalDateTime& time, long long seconds);

// Reads the form LocalIsoText writes; nothing for any other text or for a
// date or time that does not exist (02-30, 24:00, an offset beyond 18 hours).
std::optional<LocalDateTime> ParseLocalIso(std::string_view text);

}  // namespace vornak
