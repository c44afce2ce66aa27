#include "logbook/internal/workout_laps.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "logbook/internal/iso_time.h"

namespace vornak {
namespace {

// Whole numbers as the program's pacing rounds them: halves to even.
long long RoundHalfEven(double value) { return std::llrint(value); }

// The paced length of one repetition in seconds: the strokes at the rate,
// two half periods a stroke.
long long PacedRepetitionSeconds(const LogEntry& e) {
  if (e.rate <= 0) return 0;
  const long long halfPeriod = RoundHalfEven(60.0 / (2.0 * e.rate));
  return StrokesPerRepetition(e) * 2 * halfPeriod;
}

}  // namespace

long long StrokesPerRepetition(const LogEntry& e) {
  if (e.rate <= 0) return 0;
  return RoundHalfEven(static_cast<float>(e.rate) * e.workMinutes);
}

std::vector<WorkoutLap> WorkoutLaps(const LogEntry& e) {
  const long long work = PacedRepetitionSeconds(e);
  const long long rest = e.restMinutes > 0 ? 60LL * e.restMinutes : 0;
  const long long repetitions = e.repetitions > 0 ? e.repetitions : 0;
  const long long paced = repetitions * work + (repetitions > 0 ? repetitions - 1 : 0) * rest;
  std::vector<WorkoutLap> laps;
  if (paced <= 0) {
    laps.push_back({false, 0, e.lengthSeconds});
    return laps;
  }
  // Lap ends on the paced grid, scaled to the measured length and rounded,
  // so that the laps add up to it exactly.
  long long pacedEnd = 0, start = 0;
  const auto add = [&](bool isRest, long long pacedSeconds) {
    pacedEnd += pacedSeconds;
    // In long double: a damaged log's figures would overflow 64 bits.
    const long long end =
        pacedEnd == paced
            ? e.lengthSeconds
            : std::llround(static_cast<long double>(pacedEnd) * e.lengthSeconds / static_cast<long double>(paced));
    laps.push_back({isRest, start, end - start});
    start = end;
  };
  for (long long r = 0; r < repetitions; ++r) {
    if (r > 0 && rest > 0) add(true, rest);
    add(false, work);
  }
  return laps;
}

HeartRateSeconds::const_iterator FirstRateOf(const WorkoutLap& lap, const HeartRateSeconds& heartRates) {
  constexpr long long kLastSecond = std::numeric_limits<std::int32_t>::max();
  return heartRates.lower_bound(static_cast<std::int32_t>(std::clamp(lap.startSeconds, 0LL, kLastSecond)));
}

LapRates RatesOf(const WorkoutLap& lap, const HeartRateSeconds& heartRates, std::int16_t lowest, std::int16_t highest) {
  LapRates rates;
  const long long end = lap.startSeconds + lap.seconds;
  long long sum = 0;
  for (auto at = FirstRateOf(lap, heartRates); at != heartRates.end() && at->first < end; ++at) {
    if (at->second < lowest || at->second > highest) continue;
    rates.points.emplace_back(at->first, at->second);
    sum += at->second;
    rates.highest = std::max(rates.highest, at->second);
  }
  if (!rates.points.empty()) {
    const auto count = static_cast<long long>(rates.points.size());
    rates.average = static_cast<std::int16_t>((sum + count / 2) / count);
  }
  return rates;
}

std::string ExportFileName(const LogEntry& entry, std::string_view extension, int occurrence) {
  std::string name = "vornak20-";
  for (const char c : UtcIsoText(entry.start)) {
    if (c != '-' && c != ':') name += c;
  }
  if (occurrence > 1) name += "-" + std::to_string(occurrence);
  return name + std::string(extension);
}

}  // namespace vornak
