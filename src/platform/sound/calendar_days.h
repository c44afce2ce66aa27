// Dates as day numbers, so the clock can move the date on across midnight.
#pragma once

#include <cstdint>

namespace vornak {

struct CalendarDate {
  int year = 1990;
  int month = 7;  // 1..12
  int day = 15;   // 1..31
};

// Days since 1 January 1970 in the proleptic Gregorian calendar (negative
// before it).
std::int64_t DayNumber(const CalendarDate& date);

// The date of a day number; the inverse of DayNumber.
CalendarDate DateOfDayNumber(std::int64_t days);

}  // namespace vornak
