/*
 * Turns argv into one CommandLine and holds the texts for usage, help and version.
 * ParseCommandLine lets getopt_long read the options one by one, stores their values in the line
 * and notes in Seen which actions were asked for. ChooseAction decides between those only after
 * the last option, so their order on the command line does not matter. The first error ends the
 * parse with a kWrongUsage line that carries nothing but its message. The parser works through
 * getopt's global variables, so two parses must not run at the same time.
 */
#include "launch/command_line.h"

#include <getopt.h>

#include <cctype>
#include <string_view>
#include <utility>
#include <vector>

namespace vornak {
namespace {

// What getopt_long returns for each option. The values start at 1 and stay below ':' (58) and '?'
// (63), which it returns for errors; 0 is left to the end entry of kOptions.
enum Option : int {
  kHelpOption = 1,
  kVersionOption,
  kWindowOption,
  kTerminalOption,
  kWindowedOption,
  kFolderOption,
  kLogbookOption,
  kPngOption,
  kExportTcxOption,
  kExportFitOption,
  kHeartRateOption,
};

// A new option needs its entry here, a case in ParseCommandLine and its words in UsageLine and
// HelpText. The all-null entry must stay last, as getopt_long reads up to it.
constexpr option kOptions[] = {
    {"help", no_argument, nullptr, kHelpOption},
    {"version", no_argument, nullptr, kVersionOption},
    {"window", no_argument, nullptr, kWindowOption},
    {"terminal", no_argument, nullptr, kTerminalOption},
    {"windowed", no_argument, nullptr, kWindowedOption},
    {"folder", required_argument, nullptr, kFolderOption},
    {"logbook", no_argument, nullptr, kLogbookOption},
    {"png", required_argument, nullptr, kPngOption},
    {"export-tcx", required_argument, nullptr, kExportTcxOption},
    {"export-fit", required_argument, nullptr, kExportFitOption},
    {"heart-rate", optional_argument, nullptr, kHeartRateOption},
    {nullptr, 0, nullptr, 0},
};

// Callers pass a value of Option, not 0: the end entry has that value and a null name.
const char* NameOf(int option) {
  for (const struct option& known : kOptions) {
    if (known.val == option) return known.name;
  }
  return "?";
}

// Six pairs of hexadecimal digits joined by colons.
bool IsBluetoothAddress(std::string_view text) {
  // Six pairs and five colons make 17 characters; the colons stand at 2, 5, 8, 11 and 14, where i
  // % 3 is 2.
  if (text.size() != 17) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (i % 3 == 2 ? c != ':' : std::isxdigit(static_cast<unsigned char>(c)) == 0) return false;
  }
  return true;
}

// A command line that asks for `action` and nothing else.
CommandLine CommandLineFor(LaunchAction action) {
  CommandLine line;
  line.action = action;
  return line;
}

// What is wrong with `argument`, an option getopt_long did not take.
std::string WhatIsWrong(const std::string& argument) {
  // getopt_long answers '?' alike for an unknown name, an ambiguous one and an argument that is
  // not wanted, so the table is searched again here by prefix to tell them apart.
  const std::string unknown = "unknown option '" + argument + "'";
  if (argument.rfind("--", 0) != 0) return unknown;
  const std::size_t equals = argument.find('=');
  // For "--help=x" equals is 6, so four characters from position 2 give "help".
  const std::string name = argument.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
  std::vector<const option*> matches;
  for (const option& known : kOptions) {
    if (known.name == nullptr || name.empty() || std::string_view(known.name).substr(0, name.size()) != name) continue;
    // A full name wins over longer ones that begin with it: "--window=x" is about --window alone,
    // while "--wind" matches --windowed too and is ambiguous.
    if (known.name == name) {
      matches = {&known};
      break;
    }
    matches.push_back(&known);
  }
  if (matches.size() > 1) {
    std::string names;
    for (const option* match : matches) names += std::string(names.empty() ? "" : ", ") + "--" + match->name;
    return "ambiguous option '" + argument + "' (" + names + ")";
  }
  if (matches.size() == 1 && equals != std::string::npos && matches.front()->has_arg == no_argument) {
    return std::string("--") + matches.front()->name + " takes no argument";
  }
  return unknown;
}

// A wrong command line, and what is wrong with it.
CommandLine WrongUsage(std::string error) {
  CommandLine line;
  line.action = LaunchAction::kWrongUsage;
  line.error = std::move(error);
  return line;
}

// The actions asked for so far, kept apart from CommandLine::action because that one field could
// not show that two were given.
struct Seen {
  bool help = false;
  bool version = false;
  bool logbook = false;
  bool exportTcx = false;
  bool exportFit = false;
};

// The action that the options ask for, once every option was read; a
// wrong usage for the combinations that make no sense.
CommandLine ChooseAction(CommandLine line, const Seen& seen) {
  // Help and version return a fresh line, which drops the host, folders and other settings read so
  // far and skips the checks below, so "--help --png x" is no wrong usage.
  if (seen.help) return CommandLineFor(LaunchAction::kHelp);
  if (seen.version) return CommandLineFor(LaunchAction::kVersion);
  if (seen.logbook && seen.exportTcx) return WrongUsage("--logbook and --export-tcx cannot be given together");
  if (seen.logbook && seen.exportFit) return WrongUsage("--logbook and --export-fit cannot be given together");
  if (line.png && !seen.logbook) return WrongUsage("--png goes with --logbook");
  // A logbook together with an export was turned away above, so at most one of these two applies.
  // Both exports share kExport; the folders that are set tell which files to write.
  if (seen.logbook) line.action = LaunchAction::kLogbook;
  if (seen.exportTcx || seen.exportFit) line.action = LaunchAction::kExport;
  return line;
}

}  // namespace

CommandLine ParseCommandLine(int argc, char* argv[]) {
  CommandLine line;
  Seen seen;
  // A leading ':' reports a missing argument apart from an unknown option;
  // '+' stops at the first argument that is no option. optind 0 starts
  // getopt afresh, so that the parser can run more than once.
  opterr = 0;
  optind = 0;
  for (;;) {
    // The element getopt_long is about to read, kept for the error message because optind may have
    // moved on by then. An optind of 0 means a fresh start, at argv[1].
    const int previous = optind == 0 ? 1 : optind;
    const int option = getopt_long(argc, argv, "+:", kOptions, nullptr);
    if (option == -1) break;
    switch (option) {
      case kHelpOption:
        seen.help = true;
        break;
      case kVersionOption:
        seen.version = true;
        break;
      case kWindowOption:
      case kTerminalOption: {
        const HostChoice host = option == kWindowOption ? HostChoice::kWindow : HostChoice::kTerminal;
        // The same choice given twice passes; only the opposite one is refused.
        if (line.host != HostChoice::kAutomatic && line.host != host) {
          return WrongUsage("--window and --terminal cannot be given together");
        }
        line.host = host;
        break;
      }
      case kWindowedOption:
        line.windowed = true;
        break;
      case kFolderOption:
      case kPngOption:
      case kExportTcxOption:
      case kExportFitOption:
        // Both "--folder=" and "--folder ''" arrive here as an empty string. When an option is
        // given twice, the later name replaces the earlier one.
        if (*optarg == '\0') return WrongUsage(std::string("--") + NameOf(option) + " needs a name, not an empty one");
        if (option == kFolderOption) line.folder = optarg;
        if (option == kPngOption) line.png = optarg;
        if (option == kExportTcxOption) {
          line.tcxFolder = optarg;
          seen.exportTcx = true;
        }
        if (option == kExportFitOption) {
          line.fitFolder = optarg;
          seen.exportFit = true;
        }
        break;
      case kLogbookOption:
        seen.logbook = true;
        break;
      case kHeartRateOption:
        // An optional argument is taken only after '=', and optarg is null without it: in
        // "--heart-rate 11:22:33:44:55:66" the address is left over and reported below as an
        // unexpected argument.
        if (optarg != nullptr && !IsBluetoothAddress(optarg)) {
          return WrongUsage(std::string("--heart-rate=") + optarg +
                            " is no Bluetooth address such as 11:22:33:44:55:66");
        }
        line.heartRate = optarg != nullptr ? std::string(optarg) : std::string();
        break;
      case ':':
        // For ':' getopt_long leaves the option's own value in optopt.
        return WrongUsage(std::string("--") + NameOf(optopt) + " needs an argument");
      default:
        return WrongUsage(WhatIsWrong(argv[previous]));
    }
  }
  // This comes before ChooseAction, so a stray word is an error even beside --help.
  if (optind < argc) return WrongUsage(std::string("unexpected argument '") + argv[optind] + "'");
  return ChooseAction(std::move(line), seen);
}

std::string UsageLine() {
  return "usage: vornak20 [--window | --terminal] [--windowed] [--folder DIR] [--heart-rate[=ADDRESS]]\n"
         "       vornak20 --logbook [--png FILE] | [--export-tcx DIR] [--export-fit DIR] | --help | --version\n";
}

std::string HelpText() {
  return "VORNAK MASTER: paced interval workouts on a home rowing machine, with a\n"
         "pulse check after each that moves your training level.\n"
         "\n" +
         UsageLine() +
         "\n"
         "  --window          run in a window (the default when a display is there)\n"
         "  --terminal        run in this terminal (the default without a display)\n"
         "  --windowed        start the window as a window, not full screen\n"
         "                    (Alt+Enter switches)\n"
         "  --folder DIR      keep the profile in DIR; the pictures are read from DIR\n"
         "                    when they are there, else the installed ones\n"
         "  --heart-rate[=ADDRESS]\n"
         "                    read the pulse from a Bluetooth heart-rate strap (the\n"
         "                    connected one, or the paired one at ADDRESS): shown in\n"
         "                    the workout, offered as the 15-second count, logged\n"
         "  --logbook         print the logged workouts and a chart of pulse and level\n"
         "  --png FILE        with --logbook: draw the chart into the picture FILE\n"
         "  --export-tcx DIR  write every logged workout into DIR as a TCX file\n"
         "  --export-fit DIR  write every logged workout into DIR as a FIT file (with\n"
         "                    --export-tcx, both)\n"
         "  --help            print this help\n"
         "  --version         print the version\n"
         "\n"
         "Installed, the program keeps vornak20.dat (the profile) in the folder it\n"
         "is started from when that folder holds vornak20.dat or vornak20.pic, and\n"
         "otherwise in $XDG_DATA_HOME/vornak20 (else ~/.local/share/vornak20).\n"
         "Run from its build folder, it keeps both files in the current folder.\n"
         "\n"
         "Exit status: 0 when the program ends by its menu, by Ctrl+C or by\n"
         "closing its window, 1 when it cannot start (or another copy runs on the\n"
         "same profile, or the output cannot be written), 2 for a wrong command\n"
         "line, 4 after its error report (\"Hit any key to return to system\"),\n"
         "which a line on standard error then explains.\n";
}

std::string VersionText() {
  return std::string("vornak20 (VORNAK MASTER) ") + VORNAK_VERSION +
         "\n"
         "License GPL-2.0-or-later: GNU GPL version 2 or later "
         "<https://www.gnu.org/licenses/old-licenses/gpl-2.0.html>.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

}  // namespace vornak
