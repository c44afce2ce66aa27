#include "training/internal/logged_workout.h"

#include <algorithm>
#include <tuple>

#include "logbook/utf8_text.h"
#include "platform/sound/clock.h"
#include "training/internal/workout.h"

namespace vornak {
namespace {

// A higher level is a move up, and so is level 1 again with more tension.
LevelMove MoveOf(const TrainerRecord& before, const TrainerRecord& after) {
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

}  // namespace

LogEntry LoggedWorkout(const Pc& pc, const ProgramState& state, const TrainerRecord& before, const RowingTimes& times,
                       int utcOffsetMinutes) {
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
  entry.lengthSeconds = static_cast<std::int32_t>((length + kTimerHz / 2) / kTimerHz);
  const WorkoutPacing pacing = PacingOf(state.repetitions, state.work, state.rest, before.rate);
  // A rate below 1 (a profile edited by hand) rows no stroke at all.
  const std::int32_t strokes = std::max<std::int32_t>(0, StrokesOf(pacing));
  entry.workSeconds = strokes * 2 * std::max<std::int32_t>(0, pacing.halfPeriod);
  entry.restSeconds = std::max<std::int32_t>(0, pacing.restCycles) * 4;
  return entry;
}

}  // namespace vornak
