// How the exports lay out a logged workout: its laps (the repetitions and
// the rests between them), its strokes, a strap's rates, and the names of
// the files a workout is exported to.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "logbook/log_entry.h"

namespace vornak {

struct WorkoutLap {
  bool rest = false;           // a rest between repetitions, else a repetition
  long long startSeconds = 0;  // after the workout's start
  long long seconds = 0;
};

// The repetitions and the rests between them, in order, covering the
// logged length exactly: each lap as long as the pacing makes it (the
// strokes of the rate, each two half periods of whole seconds; rests of 60
// seconds a minute), scaled to the length the clock measured, since a key
// pressed during the workout shortens its waits. Without repetitions or
// pacing, one lap.
std::vector<WorkoutLap> WorkoutLaps(const LogEntry& entry);

// The strokes of one repetition, as the pacing rounds them; 0 without a rate.
long long StrokesPerRepetition(const LogEntry& entry);

// A strap's rates in a workout: the seconds from its start that have one
// (a map, since a file edited by hand may name any second).
using HeartRateSeconds = std::map<std::int32_t, std::int16_t>;

// The first of `heartRates` at or after the start of `lap`.
HeartRateSeconds::const_iterator FirstRateOf(const WorkoutLap& lap, const HeartRateSeconds& heartRates);

// The rates of `heartRates` within `lap`, whole numbers from `lowest` to
// `highest` (what a format takes), with their average (rounded) and highest.
struct LapRates {
  std::vector<std::pair<long long, std::int16_t>> points;  // second, rate
  std::int16_t average = 0;                                // none without points
  std::int16_t highest = 0;
};
LapRates RatesOf(const WorkoutLap& lap, const HeartRateSeconds& heartRates, std::int16_t lowest, std::int16_t highest);

// The file a workout is exported to: its start in UTC, as
// "vornak20-19900705T163405Z" and `extension` (".tcx"). `occurrence`
// counts the workouts of the same second in the log's order, from 1; the
// later ones get "-2", "-3", ..., so that each has a file of its own and an
// export done again finds the same names.
std::string ExportFileName(const LogEntry& entry, std::string_view extension, int occurrence = 1);

}  // namespace vornak
