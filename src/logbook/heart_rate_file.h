// The heart-rate file, vornak20-heart-rate.csv beside the workout log,
// appended to and read as the log is (logbook/log_file.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "logbook/heart_rate_csv.h"
#include "storage/file_system.h"

namespace vornak {

// Appends the readings of a workout begun at `start` (HeartRateLines), as
// AppendToLog appends its line; nothing at all when no second has a rate.
// Returns why they could not be written, or nothing.
std::string AppendHeartRates(const LocalDateTime& start, const std::vector<std::optional<std::int16_t>>& eachSecond,
                             FileSystem& files);

// The file's readings; a missing file holds none and is no error.
ParsedHeartRates ReadHeartRates(FileSystem& files);

}  // namespace vornak
