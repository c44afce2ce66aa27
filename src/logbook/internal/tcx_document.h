// A logged workout as a Training Center XML (TCX) file, the form the common
// training platforms import.
#pragma once

#include <string>

#include "logbook/internal/workout_laps.h"
#include "logbook/log_entry.h"

namespace vornak {

// The whole file: one activity of sport "Other" (rowing has no sport of its
// own in TCX; the notes begin "Indoor rowing"), times in UTC, the laps of
// WorkoutLaps, the stroke rate as each repetition's cadence and the pulse at
// the end as the heart rate of a track point at the end of the last lap.
// With a strap's `heartRates`, each second of the rowing that has one is a
// track point of its lap, and each lap has their average and highest.
// Values outside what the format allows are left out.
std::string TcxDocument(const LogEntry& entry, const HeartRateSeconds& heartRates = {});

}  // namespace vornak
