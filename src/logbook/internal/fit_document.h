// A logged workout as a FIT activity file, the form the training platforms
// and watches take first.
#pragma once

#include <cstdint>
#include <vector>

#include "logbook/internal/workout_laps.h"
#include "logbook/log_entry.h"

namespace vornak {

// Our product number in file_id, under the manufacturer "development".
inline constexpr std::uint16_t kFitProduct = 1990;

// The whole file: file_id, a timer start, a record a second of the rowing
// (its timestamp, and the strap's rate where `heartRates` has one; the last,
// at the end, with the pulse counted at the check; beyond a day of rowing,
// which only a log edited by hand holds, a record at each lap's start and
// at each reading instead), the laps of WorkoutLaps
// (each after its records: start, elapsed and timer time, active or rest,
// the stroke rate as the repetitions' cadence, the strap's average and
// highest), a timer stop, the session (rowing, indoor rowing, the totals)
// and the activity. Times in UTC from the FIT epoch, 1989-12-31 00:00:00.
// Whether FIT's clock can date the workout: FIT counts unsigned 32-bit
// seconds from its epoch, so a workout that began before it (in UTC or in
// local time: a clock without a battery says 1970) or ends after 2106 would
// get no timestamp at all. FitDocument is for those it can date.
bool FitCanDate(const LogEntry& entry);

std::vector<std::uint8_t> FitDocument(const LogEntry& entry, const HeartRateSeconds& heartRates = {});

}  // namespace vornak
