/*
 * Converts a local date and time with its UTC offset to ISO 8601 text and back, and to a count of
 * seconds. UnixSeconds carries the UTC side: UtcPlusSeconds adds to its count and splits the sum
 * into a date and a time again, and UtcIsoText prints that with nothing added. LocalIsoText and
 * ParseLocalIso work on the fields as they stand, without going through UTC.
 */
#include "logbook/internal/iso_time.h"

#include <cstdio>
#include <cstdlib>

#include "platform/sound/calendar_days.h"

namespace vornak {
namespace {

constexpr int kMaxOffsetMinutes = 18 * 60;

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The index needs a month from 1 to 12, so ParseLocalIso tests the month before it asks for the
  // days.
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// `count` digits at `at`, or -1.
int Digits(std::string_view text, std::size_t at, std::size_t count) {
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    // A sign or a space fails too, so -1 cannot be mistaken for a number read.
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

std::string LocalIsoText(const LocalDateTime& time) {
  // The sign is printed apart from the hours, since -30 / 60 is 0 and would lose it: -30 gives
  // "-00:30".
  const int offset = std::abs(time.utcOffsetMinutes);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", time.year, time.month, time.day,
                time.hour, time.minute, time.second, time.utcOffsetMinutes < 0 ? '-' : '+', offset / 60, offset % 60);
  return text;
}

// 09:00:17+02:00 is 32417 seconds into its day; less 7200 for the offset that is 25217, or
// 07:00:17 UTC.
long long UnixSeconds(const LocalDateTime& time) {
  return ((DayNumber({time.year, time.month, time.day}) * 24 + time.hour) * 60 + time.minute) * 60 + time.second -
         time.utcOffsetMinutes * 60LL;
}

LocalDateTime UtcPlusSeconds(const LocalDateTime& time, long long seconds) {
  const long long local = UnixSeconds(time) + seconds;
  long long days = local / 86400;
  long long ofDay = local % 86400;
  // Division rounds toward zero, so an instant before 1970 can leave a negative remainder: -1
  // becomes second 86399 of day -1, 23:59:59.
  if (ofDay < 0) {
    ofDay += 86400;
    --days;
  }
  const CalendarDate date = DateOfDayNumber(days);
  LocalDateTime utc;
  utc.year = date.year;
  utc.month = date.month;
  utc.day = date.day;
  utc.hour = static_cast<int>(ofDay / 3600);
  utc.minute = static_cast<int>(ofDay / 60 % 60);
  utc.second = static_cast<int>(ofDay % 60);
  return utc;
}

std::string UtcIsoText(const LocalDateTime& time) {
  const LocalDateTime utc = UtcPlusSeconds(time, 0);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", utc.year, utc.month, utc.day, utc.hour, utc.minute,
                utc.second);
  return text;
}

std::optional<LocalDateTime> ParseLocalIso(std::string_view text) {
  // YYYY-MM-DDTHH:MM:SS+HH:MM
  if (text.size() != 25 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':' ||
      (text[19] != '+' && text[19] != '-') || text[22] != ':') {
    return std::nullopt;
  }
  LocalDateTime time;
  time.year = Digits(text, 0, 4);
  time.month = Digits(text, 5, 2);
  time.day = Digits(text, 8, 2);
  time.hour = Digits(text, 11, 2);
  time.minute = Digits(text, 14, 2);
  time.second = Digits(text, 17, 2);
  const int offsetHours = Digits(text, 20, 2);
  const int offsetMinutes = Digits(text, 23, 2);
  // A field that Digits could not read is -1 and fails its lower bound. The offset's minutes need
  // their own limit, or 01:75 would pass as 135 minutes.
  if (time.year < 0 || time.month < 1 || time.month > 12 || time.day < 1 ||
      time.day > DaysInMonth(time.year, time.month) || time.hour < 0 || time.hour > 23 || time.minute < 0 ||
      time.minute > 59 || time.second < 0 || time.second > 59 || offsetHours < 0 || offsetMinutes < 0 ||
      offsetMinutes > 59) {
    return std::nullopt;
  }
  const int offset = offsetHours * 60 + offsetMinutes;
  if (offset > kMaxOffsetMinutes) return std::nullopt;
  time.utcOffsetMinutes = text[19] == '-' ? -offset : offset;
  return time;
}

}  // namespace vornak
