// The heart-rate file's text, vornak20-heart-rate.csv beside the workout
// log: a strap's readings of each logged workout, one a second, as a header
// line and then one CSV line a reading, in the log's own form (UTF-8, line
// feeds; read also with a byte-order mark, quotes and CR LF or CR).
//   start,second,bpm
//   1990-07-15T09:00:17+02:00,0,128
// `start` is the workout's start as its log line has it, so that each
// workout finds its readings; `second` counts from it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logbook/log_csv.h"
#include "logbook/log_entry.h"

namespace vornak {

struct HeartRateSample {
  LocalDateTime start;  // the workout's
  std::int32_t second = 0;
  std::int16_t bpm = 0;
  friend bool operator==(const HeartRateSample&, const HeartRateSample&) = default;
};

// The first line of a new file, with its line end.
extern const std::string_view kHeartRateHeader;

// The lines of a workout begun at `start` whose strap gave `eachSecond` (a
// rate or none for each second from the start): one line a second that has
// a rate a heart beats (25 to 250, host/heart_rate_measurement.h), each with
// its line end; empty when none has.
std::string HeartRateLines(const LocalDateTime& start, const std::vector<std::optional<std::int16_t>>& eachSecond);

// What the first bytes of a file tell of it as the heart-rate file.
LogStart StartOfHeartRates(std::string_view bytes, bool whole);

struct ParsedHeartRates {
  std::vector<HeartRateSample> samples;  // in the order of the file
  std::vector<std::string> warnings;     // one for each damaged line left out, naming it
  std::string error;                     // the text is no heart-rate file at all
};

// Reads the whole text of the file, as ParseLog reads the log's. A line
// whose rate is a whole number no heart beats (32767, as earlier versions
// wrote a strap's glitch) is no reading: neither a sample nor a warning.
ParsedHeartRates ParseHeartRates(std::string_view text);

}  // namespace vornak
