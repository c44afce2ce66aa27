// A logged workout as a Training Center XML (TCX) file, the form the common
// training platforms import.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "logbook/log_entry.h"

namespace vornak {

struct TcxLap {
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
std::vector<TcxLap> TcxLaps(const LogEntry& entry);

// A strap's rates in a workout: the seconds from its start that have one
// (a map, since a file edited by hand may name any second).
using HeartRateSeconds = std::map<std::int32_t, std::int16_t>;

// The whole file: one activity of sport "Other" (rowing has no sport of its
// own in TCX), times in UTC, the stroke rate as each repetition's cadence
// and the pulse at the end as the heart rate of a track point at the end of
// the last lap. With a strap's `heartRates`, each second of the rowing that
// has one is a track point of its lap, and each lap has their average and
// highest. Values outside what the format allows are left out.
std::string TcxDocument(const LogEntry& entry, const HeartRateSeconds& heartRates = {});

// The file a workout is exported to: its start in UTC, as
// "vornak20-19900705T163405Z.tcx". `occurrence` counts the workouts of the
// same second in the log's order, from 1; the later ones get "-2", "-3", ...,
// so that each has a file of its own and an export done again finds the same
// names.
std::string TcxFileName(const LogEntry& entry, int occurrence = 1);

}  // namespace vornak
