// vornak20-sim: runs the whole program on the simulated PC, driven by a
// script, in the current directory. Exits with the program's exit status,
// 2 when the script ends first, 3 when the script fails.
#include <fstream>
#include <iostream>
#include <sstream>

#include "host/sim/script_driver.h"
#include "host/sim/sim_arguments.h"
#include "host/sim/sim_host.h"
#include "host/sim/sim_strap.h"
#include "platform/graphics/pc_fonts.h"
#include "training/program.h"

namespace {

// Returned for bad arguments, an unreadable script and one that doesn't parse, all before the
// program runs; it differs from the 2 and 3 of a script that ended early or failed.
constexpr int kUsageStatus = 64;

const char* const kUsage =
    "usage: vornak20-sim [--start \"YYYY-MM-DD HH:MM:SS.hh\"] [--tones FILE] [--realtime] [--heart-rate] SCRIPT\n"
    "SCRIPT may be - for standard input.\n";

// Takes in the whole script at once and gives false only for a file that won't open; an empty one
// gives an empty text and true.
bool ReadScript(const std::string& path, std::string& text) {
  std::ostringstream buffer;
  if (path == "-") {
    buffer << std::cin.rdbuf();
  } else {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    buffer << file.rdbuf();
  }
  text = buffer.str();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  vornak::SimArguments parsed;
  std::string error;
  if (!vornak::ParseSimArguments(arguments, parsed, error)) {
    std::cerr << "vornak20-sim: " << error << "\n" << kUsage;
    return kUsageStatus;
  }
  std::string text;
  if (!ReadScript(parsed.scriptPath, text)) {
    std::cerr << "vornak20-sim: cannot read the script " << parsed.scriptPath << "\n";
    return kUsageStatus;
  }
  // Parsed before the host and driver are made, so a script with an error runs none of its
  // commands.
  vornak::ScriptParse script = vornak::ParseScript(text);
  if (!script.error.empty()) {
    std::cerr << "vornak20-sim: " << parsed.scriptPath << ", " << script.error << "\n";
    return kUsageStatus;
  }
  vornak::ScriptOptions options;
  options.script = std::move(script.commands);
  options.out = &std::cout;
  options.tonesPath = parsed.tonesPath;
  options.realtime = parsed.realtime;
  // The driver and the program share this one strap by pointer, so it is declared before the
  // driver and outlives it.
  vornak::SimStrap strap;
  if (parsed.heartRate) options.strap = &strap;
  vornak::SimHost host(parsed.start);
  vornak::ScriptDriver driver(host, std::move(options));
  // The simulated PC keeps UTC: its workout log writes +00:00.
  vornak::LogbookState logbook;
  const vornak::PcFonts& fonts = vornak::BuiltInPcFonts();
  const int status = vornak::RunProgram(driver, fonts.graphics8x8, fonts.text8x16, vornak::RealFileSystem(), &logbook,
                                        nullptr, parsed.heartRate ? &strap : nullptr);
  // Flushed first so that the driver's output stands before the report on cerr when both go to one
  // terminal. The report leaves status alone: a failed log doesn't change the exit status.
  std::cout.flush();
  if (logbook.failures > 0) {
    std::cerr << "vornak20-sim: " << vornak::LogFailureReport(logbook.firstFailure, logbook.failures) << "\n";
  }
  return status;
}
