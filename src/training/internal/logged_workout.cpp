#include "training/internal/logged_workout.h"

#include <algorithm>
#include <tuple>

#include "host/heart_rate_measurement.h"
#include "logbook/utf8_text.h"
#include "platform/sound/clock.h"
#include "training/internal/workout.h"

namespace vornak {
namespace {

// A higher level is a move up, and so is level 1 again with more tension.
LevelMove MoveOf(const TrainerRecord& before, const TrainerRecord& after) {
  // Tension is compared first and level only breaks a tie: from tension 3, level 10 to tension 4,
  // level 1 is a move up although the level falls.
  const auto rank = [](const TrainerRecord& r) { return std::tuple(r.tension, r.level); };
  if (rank(after) > rank(before)) return LevelMove::kUp;
  if (rank(after) < rank(before)) return LevelMove::kDown;
  return LevelMove::kSame;
}

LocalDateTime LocalTimeAt(const Pc& pc, TimerCycles at, int utcOffsetMinutes) {
  const TimeOfDay time = TimeOfDayAt(pc.startTime(), at);
  LocalDateTime local;
  local.year = time.date.year;
  local.month = time.date.month;
  local.day = time.date.day;
  local.hour = time.hours;
  local.minute = time.minutes;
  local.second = time.seconds;
  local.utcOffsetMinutes = utcOffsetMinutes;
  return local;
}

// The average (rounded) and the highest of the seconds that have a rate a
// heart beats: a strap's glitch is no reading, here as in the heart-rate
// file's lines, so that both files tell the same.
void SetHeartRates(const std::vector<std::optional<std::int16_t>>& seconds, LogEntry& entry) {
  long sum = 0;
  long count = 0;
  std::int16_t highest = 0;
  for (const std::optional<std::int16_t>& rate : seconds) {
    if (!rate || !IsHeartRate(*rate)) continue;
    sum += *rate;
    ++count;
    highest = std::max(highest, *rate);
  }
  if (count == 0) return;
  entry.heartRateAverage = static_cast<std::int16_t>((sum + count / 2) / count);
  entry.heartRateMax = highest;
}

}  // namespace

std::vector<std::optional<std::int16_t>> HeartRateEachSecond(HeartRateSource& heartRate, const RowingTimes& times) {
  std::vector<std::optional<std::int16_t>> seconds;
  constexpr Nanoseconds kSecond{1'000'000'000};
  // The end is exclusive, so 90.5 seconds of rowing give 91 readings, at seconds 0 to 90. A second
  // without a rate keeps its empty place, so an index is always the second since the start.
  for (Nanoseconds at = times.hostStart; at < times.hostEnd; at += kSecond) seconds.push_back(heartRate.RateAt(at));
  return seconds;
}

LogEntry LoggedWorkout(const Pc& pc, const ProgramState& state, const TrainerRecord& before, const RowingTimes& times,
                       int utcOffsetMinutes, const std::vector<std::optional<std::int16_t>>& heartRates) {
  const TrainerRecord& after = state.record;
  LogEntry entry;
  entry.start = LocalTimeAt(pc, times.start, utcOffsetMinutes);
  entry.name = PcTextAsUtf8(before.name);
  entry.age = before.age;
  entry.level = before.level;
  entry.tension = before.tension;
  entry.rate = before.rate;
  entry.repetitions = state.repetitions;
  entry.workMinutes = state.work;
  entry.restMinutes = state.rest;
  entry.beats15 = state.beats;
  entry.pulseBpm = static_cast<std::int16_t>(state.beats * 4);  // the progression checked that it fits
  LookUpZone(state.tables, before.age, entry.zoneLower, entry.zoneUpper);
  entry.move = MoveOf(before, after);
  entry.levelAfter = after.level;
  entry.tensionAfter = after.tension;
  const TimerCycles length = times.end - times.start;
  // Rounded to the nearest whole second by adding half a second's cycles before the division.
  entry.lengthSeconds = static_cast<std::int32_t>((length + kTimerHz / 2) / kTimerHz);
  const WorkoutPacing pacing = PacingOf(state.repetitions, state.work, state.rest, before.rate);
  // A rate below 1 (a profile edited by hand) rows no stroke at all.
  const std::int32_t strokes = std::max<std::int32_t>(0, StrokesOf(pacing));
  // Each stroke has two halves: 20 strokes with a half period of 2 seconds make 80 seconds. A
  // negative half period counts as 0.
  entry.workSeconds = strokes * 2 * std::max<std::int32_t>(0, pacing.halfPeriod);
  entry.restSeconds = std::max<std::int32_t>(0, pacing.restCycles) * 4;
  SetHeartRates(heartRates, entry);
  return entry;
}

}  // namespace vornak
