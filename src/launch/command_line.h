// The program's options, in the conventions of Unix programs. Without any,
// the program runs as it always did; the options choose the host, the
// window's first form and the profile's folder, or ask for something else
// than the program (help, the version, the logbook).
#pragma once

#include <optional>
#include <string>

namespace vornak {

enum class HostChoice : unsigned char {
  kAutomatic,  // the window when a display is there, else the terminal
  kWindow,
  kTerminal,
};

enum class LaunchAction : unsigned char {
  kRun,         // the program itself
  kHelp,        // print the help and end
  kVersion,     // print the version and end
  kLogbook,     // print (or draw, with --png) the logbook and end
  kExport,      // write the logbook's workouts as TCX and/or FIT files and end
  kWrongUsage,  // print `error` and the usage line, end with status 2
};

struct CommandLine {
  LaunchAction action = LaunchAction::kRun;
  HostChoice host = HostChoice::kAutomatic;
  bool windowed = false;                 // --windowed: start in a window, not full screen
  std::optional<std::string> folder;     // --folder DIR
  std::optional<std::string> png;        // --logbook --png FILE
  std::optional<std::string> tcxFolder;  // --export-tcx DIR
  std::optional<std::string> fitFolder;  // --export-fit DIR
  // --heart-rate[=ADDRESS]: a strap (empty: the connected one); none: none.
  std::optional<std::string> heartRate;
  std::string error;  // for kWrongUsage: what is wrong
};

// Parses argv[1] to argv[argc - 1] with getopt_long (long options only;
// unambiguous abbreviations are taken, "--" ends the options). Prints
// nothing. --help and --version win over every other option that is right.
CommandLine ParseCommandLine(int argc, char* argv[]);

// The exit status of a wrong command line.
inline constexpr int kWrongUsageStatus = 2;

// "usage: vornak20 ...", one line with its line end.
std::string UsageLine();
// What --help prints.
std::string HelpText();
// What --version prints: "vornak20 (VORNAK MASTER) 2.0.0" and a line end.
std::string VersionText();

}  // namespace vornak
