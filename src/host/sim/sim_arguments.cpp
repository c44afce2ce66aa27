/*
 * Turns the command line into a SimArguments in one pass from left to right. Values are gathered
 * in a local result that reaches the caller only when everything fits, so a refused line leaves
 * `parsed` as it was. ParseStartTime treats its `time` in the same way.
 */
#include "host/sim/sim_arguments.h"

#include <cstdio>

namespace vornak {
namespace {

bool DaysFit(int year, int month, int day) {
  // February has 29 days here to serve leap years; the last return refuses the 29th in the others,
  // so 2000 has one and 1990 does not.
  static constexpr int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1]) return false;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return !(month == 2 && day == 29 && !leap);
}

}  // namespace

bool ParseStartTime(const std::string& text, CalendarTime& time) {
  CalendarTime t;
  t.hundredth = 0;
  char tail = 0;
  int fields = std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d.%2d%c", &t.year, &t.month, &t.day, &t.hour, &t.minute,
                           &t.second, &t.hundredth, &tail);
  if (fields != 7 && fields != 6) return false;
  // A point with only six fields means that no hundredths could be read after it, as in
  // "09:00:00."; without a point the hundredths stay 0.
  if (fields == 6 && text.find('.') != std::string::npos) return false;
  if (t.year < 1980 || t.year > 2099 || !DaysFit(t.year, t.month, t.day)) return false;
  if (t.hour > 23 || t.minute > 59 || t.second > 59 || t.hundredth < 0 || t.hundredth > 99) return false;
  // The scan accepts a sign within a field's two characters, so "-1" arrives here as an hour of
  // -1.
  if (t.hour < 0 || t.minute < 0 || t.second < 0) return false;
  time = t;
  return true;
}

bool ParseSimArguments(const std::vector<std::string>& arguments, SimArguments& parsed, std::string& error) {
  SimArguments result;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // An option that lacks its value, being last, matches no branch below and ends as an
    // unexpected argument.
    const bool hasValue = i + 1 < arguments.size();
    if (argument == "--start" && hasValue) {
      if (!ParseStartTime(arguments[++i], result.start)) {
        error = "--start needs \"YYYY-MM-DD HH:MM:SS.hh\" between 1980 and 2099, got '" + arguments[i] + "'";
        return false;
      }
    } else if (argument == "--tones" && hasValue) {
      result.tonesPath = arguments[++i];
    } else if (argument == "--realtime") {
      result.realtime = true;
    } else if (argument == "--heart-rate") {
      result.heartRate = true;
    } else if (result.scriptPath.empty() && (argument == "-" || argument.rfind("--", 0) != 0)) {
      result.scriptPath = argument;
    } else {
      error = "unexpected argument '" + argument + "'";
      return false;
    }
  }
  if (result.scriptPath.empty()) {
    error = "no script given";
    return false;
  }
  parsed = result;
  return true;
}

}  // namespace vornak
