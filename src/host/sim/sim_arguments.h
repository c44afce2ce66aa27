// The command line of vornak20-sim:
//   vornak20-sim [--start "YYYY-MM-DD HH:MM:SS.hh"] [--tones FILE] [--realtime] [--heart-rate] SCRIPT
#pragma once

#include <string>
#include <vector>

#include "host/host.h"

namespace vornak {

struct SimArguments {
  CalendarTime start;      // 1990-07-15 09:00:00.00 unless given
  std::string tonesPath;   // empty: no tone log
  bool realtime = false;   // the real clock instead of the virtual one
  bool heartRate = false;  // a strap that the script's heart-rate commands play
  std::string scriptPath;  // "-" for standard input
};

// False with `error` set for a command line that does not fit.
bool ParseSimArguments(const std::vector<std::string>& arguments, SimArguments& parsed, std::string& error);

// "YYYY-MM-DD HH:MM:SS.hh" (the hundredths may be left out).
bool ParseStartTime(const std::string& text, CalendarTime& time);

}  // namespace vornak
