/*
 * Turns a start time and a count of timer cycles into a time of day and a date. TimeOfDayAt does
 * the work for the others: it adds start and elapsed time as one count of hundredths, then splits
 * that into whole days and the time within the day. No state is kept between calls.
 */
#include "platform/sound/clock.h"

#include <cstdio>

#include "platform/sound/clock_ticks.h"

namespace vornak {
namespace {

constexpr std::int64_t kHundredthsPerDay = 24 * 60 * 60 * 100;

std::int64_t StartHundredths(const CalendarTime& start) {
  return ((start.hour * 60LL + start.minute) * 60 + start.second) * 100 + start.hundredth;
}

// The whole hundredths from the start to the last whole tick.
std::int64_t ElapsedHundredths(TimerCycles now) {
  const TimerCycles tickInstant = ClockTickInstant(ClockTicksAt(now));
  // Whole seconds and the remainder are scaled apart, so the full cycle count is never multiplied
  // by 100. Tick 1 gives 6553600 / 1193182 = 5 hundredths.
  return tickInstant / kTimerHz * 100 + tickInstant % kTimerHz * 100 / kTimerHz;
}

}  // namespace

TimeOfDay TimeOfDayAt(const CalendarTime& start, TimerCycles now) {
  const std::int64_t sinceStartDay = StartHundredths(start) + ElapsedHundredths(now);
  const std::int64_t days = sinceStartDay / kHundredthsPerDay;
  const std::int64_t ofDay = sinceStartDay % kHundredthsPerDay;
  TimeOfDay time;
  // Adding in day numbers carries over month and year ends: one day after 31 December is 1
  // January.
  time.date = DateOfDayNumber(DayNumber({start.year, start.month, start.day}) + days);
  time.hundredths = static_cast<int>(ofDay % 100);
  time.seconds = static_cast<int>(ofDay / 100 % 60);
  time.minutes = static_cast<int>(ofDay / 6000 % 60);
  time.hours = static_cast<int>(ofDay / 360000);
  return time;
}

float SecondsSinceMidnight(Pc& pc) { return SecondsSinceMidnightAt(pc.startTime(), pc.Now()); }

float SecondsSinceMidnightAt(const CalendarTime& start, TimerCycles now) {
  const TimeOfDay time = TimeOfDayAt(start, now);
  const double hundredths = ((time.hours * 60.0 + time.minutes) * 60.0 + time.seconds) * 100.0 + time.hundredths;
  return static_cast<float>(hundredths / 100.0);
}

std::string CurrentDateText(Pc& pc) {
  // One clock reading supplies month, day and year, so they agree even if midnight passes
  // meanwhile.
  const CalendarDate date = TimeOfDayAt(pc.startTime(), pc.Now()).date;
  char text[48];
  std::snprintf(text, sizeof text, "%02d-%02d-%s%02d", date.month, date.day, date.year < 2000 ? "19" : "20",
                date.year % 100);
  return text;
}

}  // namespace vornak
