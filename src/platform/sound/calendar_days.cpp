/*
 * Converts between calendar dates and day counts by integer arithmetic alone, with no tables or
 * loops. Both directions pass through the same steps, an era, a year within it and a day counted
 * from 1 March, so a change to one must be mirrored in the other. Neither checks its input.
 */
#include "platform/sound/calendar_days.h"

namespace vornak {
namespace {

// The calendar counted from 1 March of year 0 in eras of 400 years (146097
// days), so that the leap day falls at the end of each counted year.
constexpr std::int64_t kDaysPerEra = 146097;
constexpr std::int64_t kEpochShift = 719468;  // days from 0000-03-01 to 1970-01-01

// Rounds down where plain division rounds toward zero, for positive b: year -1 falls in era -1,
// which keeps the year of the era within 0 to 399.
std::int64_t FloorDivide(std::int64_t a, std::int64_t b) { return (a >= 0 ? a : a - (b - 1)) / b; }

}  // namespace

std::int64_t DayNumber(const CalendarDate& date) {
  const std::int64_t year = date.month <= 2 ? date.year - 1 : date.year;
  const std::int64_t era = FloorDivide(year, 400);
  const std::int64_t yearOfEra = year - era * 400;
  const std::int64_t monthFromMarch = date.month > 2 ? date.month - 3 : date.month + 9;
  // The first term is the days before the month: April (1) gives 155 / 5 = 31.
  const std::int64_t dayOfYear = (153 * monthFromMarch + 2) / 5 + date.day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * kDaysPerEra + dayOfEra - kEpochShift;
}

CalendarDate DateOfDayNumber(std::int64_t days) {
  const std::int64_t shifted = days + kEpochShift;
  const std::int64_t era = FloorDivide(shifted, kDaysPerEra);
  const std::int64_t dayOfEra = shifted - era * kDaysPerEra;
  // Leap days are taken out before dividing by 365. Day 1460, a 29 February, gives 1459 / 365 = 3
  // and stays in year 3; undivided it would start year 4.
  const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
  const std::int64_t day = dayOfYear - (153 * monthFromMarch + 2) / 5 + 1;
  const std::int64_t month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;
  const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  return {static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)};
}

}  // namespace vornak
