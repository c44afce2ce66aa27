// One finished workout as the workout log keeps it: one line of
// vornak20-logbook.csv.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vornak {

// A date and time of day in local time, to the second, with local time's
// offset from UTC.
struct LocalDateTime {
  int year = 1990, month = 7, day = 15;
  int hour = 0, minute = 0, second = 0;
  int utcOffsetMinutes = 0;  // local time minus UTC: +120 for UTC+02:00
  friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

// How the pulse check moved the training: up is a higher level, or level 1
// again with more tension; down the other way.
enum class LevelMove : std::uint8_t { kUp, kDown, kSame };

struct LogEntry {
  LocalDateTime start;  // when the rowing began, after the first countdown
  std::string name;     // UTF-8, trailing spaces of the profile's field dropped
  std::int16_t age = 0;
  // What was rowed.
  std::int16_t level = 0;
  std::int16_t tension = 0;
  std::int16_t rate = 0;  // strokes a minute
  std::int16_t repetitions = 0;
  float workMinutes = 0.0f;  // per repetition
  std::int16_t restMinutes = 0;
  // The pulse check.
  std::int16_t beats15 = 0;    // beats counted in 15 seconds
  std::int16_t pulseBpm = 0;   // beats a minute, four times the count
  std::int16_t zoneLower = 0;  // the age's target zone, beats a minute
  std::int16_t zoneUpper = 0;
  // What the progression made of it.
  LevelMove move = LevelMove::kSame;
  std::int16_t levelAfter = 0;
  std::int16_t tensionAfter = 0;
  std::int32_t lengthSeconds = 0;  // from the first stroke to the end of the last one
  // What the pacing made of the minutes: a half stroke lasts whole seconds,
  // so a repetition of one minute at rate 20 is rowed for 80 s. 0 in a line
  // of a log begun before they were logged.
  std::int32_t workSeconds = 0;  // each repetition: its strokes of two halves
  std::int32_t restSeconds = 0;  // each rest: its 4-second cycles
  // With a heart-rate strap: its rate over the rowing, the average of its
  // readings a second and the highest; none without a strap or a reading
  // (and in a line of a log begun before they were logged). The log holds
  // only rates a heart beats (25 to 250): another is written and read as
  // none.
  std::optional<std::int16_t> heartRateAverage;
  std::optional<std::int16_t> heartRateMax;
  friend bool operator==(const LogEntry&, const LogEntry&) = default;
};

}  // namespace vornak
