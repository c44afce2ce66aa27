// A fixed workout log for the logbook's views and exports, and a strap's
// readings for one of its workouts.
#pragma once

#include <vector>

#include "logbook/internal/workout_laps.h"
#include "logbook/log_entry.h"

namespace vornak::test {

// Eighteen workouts of a rower who gets fitter: the pulse falls through the
// zone, the level climbs, past 10 back to 1 with more tension.
std::vector<LogEntry> FixedLog();

// Readings for FixedLog()[4] (three repetitions with two rests): a few
// seconds in its laps and none in others.
HeartRateSeconds FixedHeartRates();

}  // namespace vornak::test
