// vornak20: runs the program in a window when a display is there, in the
// terminal otherwise, with its files where the file places put them.
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/heart_rate/bluez_strap.h"
#include "host/local_time.h"
#include "host/terminal/terminal_host.h"
#include "host/window/message_window.h"
#include "host/window/window_host.h"
#include "launch/command_line.h"
#include "launch/fatal_explanation.h"
#include "launch/file_place_facts.h"
#include "launch/session_bus.h"
#include "logbook/logbook_commands.h"
#include "platform/graphics/pc_fonts.h"
#include "storage/folder_lock.h"
#include "storage/placed_file_system.h"
#include "training/program.h"

namespace {

// No display and no usable terminal, no place for the files.
constexpr int kCannotStartStatus = 1;
// An end by a quit signal: 128 + its number.
constexpr int kSignalStatusBase = 128;

int CannotStart(const std::string& why) {
  std::cerr << "vornak20: " << why << "\n";
  return kCannotStartStatus;
}

std::unique_ptr<vornak::RealHost> OpenHost(const vornak::CommandLine& line, bool& inWindow, std::string& why) {
  const vornak::WindowStart start = line.windowed ? vornak::WindowStart::kWindowed : vornak::WindowStart::kFullScreen;
  std::string windowError;
  if (line.host != vornak::HostChoice::kTerminal) {
    bool silentDisplay = false;
    if (std::unique_ptr<vornak::RealHost> host = vornak::OpenWindowHost(start, windowError, silentDisplay)) {
      inWindow = true;
      return host;
    }
    if (line.host == vornak::HostChoice::kWindow) {
      why = windowError;
      return nullptr;
    }
    // The start waited for the display: say why before the terminal's turn.
    if (silentDisplay) std::cerr << "vornak20: " << windowError << "\n";
  }
  std::string terminalError;
  if (std::unique_ptr<vornak::RealHost> host = vornak::OpenTerminalHost(terminalError)) return host;
  why = line.host == vornak::HostChoice::kTerminal
            ? terminalError
            : "no display and no usable terminal: " + windowError + "; " + terminalError;
  return nullptr;
}

// Output that could not be written (a full disk, a failing device) is a
// failure, not a success. (A closed pipe ends the program quietly by
// SIGPIPE, as it does command-line tools.)
int Written(int status) {
  std::cout.flush();
  if (std::cout) return status;
  std::cerr << "vornak20: cannot write the output (" << std::strerror(errno) << ")\n";
  return kCannotStartStatus;
}

// Where the program looked for its file `name`, as a path a user can find.
std::string PlaceToTell(const vornak::PlacedFileSystem& files, const std::string& name) {
  const std::string place = files.PlaceOf(name);
  if (place.empty() || place.front() == '/') return place;
  std::error_code error;
  const std::filesystem::path here = std::filesystem::current_path(error);
  return error ? place : (here / place).string();
}

// The logbook's commands, which run without a host: the progress view (on
// standard output, or as a picture with --png) and the TCX and FIT exports. The log
// is read where the file places put it.
int RunLogbook(const vornak::CommandLine& line, vornak::FileSystem& files) {
  if (line.action == vornak::LaunchAction::kExport) {
    return vornak::ExportWorkouts({line.tcxFolder, line.fitFolder}, files, std::cout, std::cerr);
  }
  vornak::LogbookViewOptions options = vornak::ViewOptionsForStandardOutput();
  if (line.png) {
    options.pngPath = *line.png;
    options.font = &vornak::BuiltInPcFonts().graphics8x8;
  }
  return vornak::ShowLogbook(options, files, std::cout, std::cerr);
}

// A second copy on the same profile would save its stale record over what
// the first one's workout earned: it says so and ends before it shows or
// touches anything.
int AnotherCopyRuns(const vornak::CommandLine& line, const vornak::FilePlaces& places) {
  const std::string folder = places.profileFolder.empty() ? "this folder" : places.profileFolder;
  const std::string why = "another copy of the program is already running with the profile in " + folder +
                          "; use that one, or end it first";
  // Started from the desktop menu (a display, and standard error where no
  // one reads it), the user would see nothing happen: a box says it.
  if (line.host != vornak::HostChoice::kTerminal && isatty(STDERR_FILENO) == 0) {
    vornak::ShowMessageWindow("VORNAK MASTER", "VORNAK MASTER is already running: " + folder +
                                                   " holds the profile of a copy that runs. Use that one, or end "
                                                   "it first.");
  }
  return CannotStart(why);
}

// The strap that --heart-rate asks for, watched by `host`; none without
// the option.
std::unique_ptr<vornak::BluezStrap> WatchedStrap(const vornak::CommandLine& line, vornak::RealHost& host) {
  if (!line.heartRate) return nullptr;
  std::optional<std::string> address;
  if (!line.heartRate->empty()) address = *line.heartRate;
  auto strap = std::make_unique<vornak::BluezStrap>([&host] { return host.Now(); }, address);
  host.Watch(strap->AsWatchedInput());
  return strap;
}

}  // namespace

int main(int argc, char* argv[]) {
  const vornak::CommandLine line = vornak::ParseCommandLine(argc, argv);
  switch (line.action) {
    case vornak::LaunchAction::kWrongUsage:
      std::cerr << "vornak20: " << line.error << "\n" << vornak::UsageLine() << "Try 'vornak20 --help' for more.\n";
      return vornak::kWrongUsageStatus;
    case vornak::LaunchAction::kHelp:
      std::cout << vornak::HelpText();
      return Written(0);
    case vornak::LaunchAction::kVersion:
      std::cout << vornak::VersionText();
      return Written(0);
    default:
      break;
  }
  const vornak::FilePlaces places = vornak::PlaceFiles(vornak::ReadPlaceFacts(line.folder));
  if (!places.error.empty()) return CannotStart(places.error);
  vornak::PlacedFileSystem files(vornak::RealFileSystem(), places);
  // The logbook's commands only read: they run beside a running program.
  if (line.action == vornak::LaunchAction::kLogbook || line.action == vornak::LaunchAction::kExport) {
    return Written(RunLogbook(line, files));
  }
  // Before the window, the sound or a message box can reach a session bus.
  vornak::NameSessionBus();
  const vornak::FolderLock lock(files);
  if (lock.state() == vornak::FolderLockState::kTaken) return AnotherCopyRuns(line, places);
  if (lock.state() == vornak::FolderLockState::kUnsupported) {
    std::cerr << "vornak20: the profile's folder cannot be locked (" << lock.why()
              << "), so a second copy of the program started on it would not be stopped\n";
  }
  const vornak::PcFonts& fonts = vornak::BuiltInPcFonts();
  std::string error;
  bool inWindow = false;
  std::unique_ptr<vornak::RealHost> host = OpenHost(line, inWindow, error);
  if (!host) return CannotStart(error);
  vornak::LogbookState logbook;
  logbook.utcOffsetMinutes = vornak::UtcOffsetMinutesOf(std::chrono::system_clock::now());
  vornak::FatalEnd fatal;
  // With --heart-rate only: the strap, its bus watched in the host's waits.
  std::unique_ptr<vornak::BluezStrap> strap = WatchedStrap(line, *host);
  const int status = vornak::RunProgram(*host, fonts.graphics8x8, fonts.text8x16, files, &logbook, &fatal, strap.get());
  host->Watch(std::nullopt);
  // The host has given the terminal or the display back by now.
  if (!fatal.message.empty()) {
    std::cerr << "vornak20: " << vornak::FatalExplanation(fatal, PlaceToTell(files, fatal.file)) << "\n";
  }
  if (strap && !strap->Trouble().empty()) std::cerr << "vornak20: " << strap->Trouble() << "\n";
  if (logbook.heartRateFailures > 0) {
    std::cerr << "vornak20: "
              << vornak::HeartRateFailureReport(logbook.firstHeartRateFailure, logbook.heartRateFailures) << "\n";
  }
  if (logbook.failures > 0) {
    const std::string report = vornak::LogFailureReport(logbook.firstFailure, logbook.failures);
    std::cerr << "vornak20: " << report << "\n";
    // Started from the desktop menu, the user never sees standard error. A
    // quit signal asked for the end now: no box waits for a click then.
    if (inWindow && status < kSignalStatusBase) vornak::ShowMessageWindow("VORNAK MASTER", report);
  }
  return status;
}
