/*
 * Turns a system_clock instant into local calendar fields or a UTC offset; both functions go
 * through localtime_r, so each answer follows the zone's rules at that instant.
 */
#include "host/local_time.h"

#include <ctime>

namespace vornak {

CalendarTime LocalTimeOf(std::chrono::system_clock::time_point instant) {
  // floor rather than a cast keeps the remainder from 0 to 999 ms even before 1970: -0.25 s gives
  // second -1 and 75 hundredths.
  const auto seconds = std::chrono::floor<std::chrono::seconds>(instant);
  const std::time_t whole = std::chrono::system_clock::to_time_t(seconds);
  std::tm local{};
  localtime_r(&whole, &local);
  const auto hundredths = std::chrono::duration_cast<std::chrono::milliseconds>(instant - seconds).count() / 10;
  return {local.tm_year + 1900,        local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
          static_cast<int>(hundredths)};
}

int UtcOffsetMinutesOf(std::chrono::system_clock::time_point instant) {
  const std::time_t whole = std::chrono::system_clock::to_time_t(instant);
  std::tm local{};
  localtime_r(&whole, &local);
  return static_cast<int>(local.tm_gmtoff / 60);
}

}  // namespace vornak
