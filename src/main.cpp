// vornak20: runs the program in a window when a display is there, in the
// terminal otherwise, with its files where the file places put them.
#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/local_time.h"
#include "host/terminal/terminal_host.h"
#include "host/window/window_host.h"
#include "launch/command_line.h"
#include "launch/file_place_facts.h"
#include "logbook/logbook_commands.h"
#include "platform/graphics/pc_fonts.h"
#include "storage/folder_lock.h"
#include "storage/placed_file_system.h"
#include "training/program.h"

namespace {

// No display and no usable terminal, no place for the files.
constexpr int kCannotStartStatus = 1;

int CannotStart(const std::string& why) {
  std::cerr << "vornak20: " << why << "\n";
  return kCannotStartStatus;
}

std::unique_ptr<vornak::Host> OpenHost(const vornak::CommandLine& line, std::string& why) {
  const vornak::WindowStart start = line.windowed ? vornak::WindowStart::kWindowed : vornak::WindowStart::kFullScreen;
  std::string windowError;
  if (line.host != vornak::HostChoice::kTerminal) {
    if (std::unique_ptr<vornak::Host> host = vornak::OpenWindowHost(start, windowError)) return host;
    if (line.host == vornak::HostChoice::kWindow) {
      why = windowError;
      return nullptr;
    }
  }
  std::string terminalError;
  if (std::unique_ptr<vornak::Host> host = vornak::OpenTerminalHost(terminalError)) return host;
  why = line.host == vornak::HostChoice::kTerminal
            ? terminalError
            : "no display and no usable terminal: " + windowError + "; " + terminalError;
  return nullptr;
}

// The logbook's commands, which run without a host: the progress view (on
// standard output, or as a picture with --png) and the TCX export. The log
// is read where the file places put it.
int RunLogbook(const vornak::CommandLine& line, vornak::FileSystem& files) {
  if (line.action == vornak::LaunchAction::kExportTcx) {
    return vornak::ExportTcx(line.exportFolder, files, std::cout, std::cerr);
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
int AnotherCopyRuns(const vornak::FilePlaces& places) {
  const std::string folder = places.profileFolder.empty() ? "this folder" : places.profileFolder;
  return CannotStart("another copy of the program is already running with the profile in " + folder +
                     "; use that one, or end it first");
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
      return 0;
    case vornak::LaunchAction::kVersion:
      std::cout << vornak::VersionText();
      return 0;
    default:
      break;
  }
  const vornak::FilePlaces places = vornak::PlaceFiles(vornak::ReadPlaceFacts(line.folder));
  if (!places.error.empty()) return CannotStart(places.error);
  vornak::PlacedFileSystem files(vornak::RealFileSystem(), places);
  // The logbook's commands only read: they run beside a running program.
  if (line.action == vornak::LaunchAction::kLogbook || line.action == vornak::LaunchAction::kExportTcx) {
    return RunLogbook(line, files);
  }
  const vornak::FolderLock lock(files);
  if (lock.state() == vornak::FolderLockState::kTaken) return AnotherCopyRuns(places);
  if (lock.state() == vornak::FolderLockState::kUnsupported) {
    std::cerr << "vornak20: the profile's folder cannot be locked (" << lock.why()
              << "), so a second copy of the program started on it would not be stopped\n";
  }
  const vornak::PcFonts& fonts = vornak::BuiltInPcFonts();
  std::string error;
  std::unique_ptr<vornak::Host> host = OpenHost(line, error);
  if (!host) return CannotStart(error);
  vornak::LogbookState logbook;
  logbook.utcOffsetMinutes = vornak::UtcOffsetMinutesOf(std::chrono::system_clock::now());
  const int status = vornak::RunProgram(*host, fonts.graphics8x8, fonts.text8x16, files, &logbook);
  // The host has given the terminal or the display back by now.
  if (logbook.failures > 0) {
    std::cerr << "vornak20: " << vornak::LogFailureReport(logbook.firstFailure, logbook.failures) << "\n";
  }
  return status;
}
