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
#include "host/window/message_window.h"
#include "host/window/window_host.h"
#include "launch/command_line.h"
#include "launch/file_place_facts.h"
#include "logbook/logbook_commands.h"
#include "platform/graphics/pc_fonts.h"
#include "storage/placed_file_system.h"
#include "training/program.h"

namespace {

// No display and no usable terminal, no fonts, no place for the files.
constexpr int kCannotStartStatus = 1;
// An end by a quit signal: 128 + its number.
constexpr int kSignalStatusBase = 128;

int CannotStart(const std::string& why) {
  std::cerr << "vornak20: " << why << "\n";
  return kCannotStartStatus;
}

std::unique_ptr<vornak::Host> OpenHost(const vornak::CommandLine& line, bool& inWindow, std::string& why) {
  const vornak::WindowStart start = line.windowed ? vornak::WindowStart::kWindowed : vornak::WindowStart::kFullScreen;
  std::string windowError;
  if (line.host != vornak::HostChoice::kTerminal) {
    bool silentDisplay = false;
    if (std::unique_ptr<vornak::Host> host = vornak::OpenWindowHost(start, windowError, silentDisplay)) {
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
  if (std::unique_ptr<vornak::Host> host = vornak::OpenTerminalHost(terminalError)) return host;
  why = line.host == vornak::HostChoice::kTerminal
            ? terminalError
            : "no display and no usable terminal: " + windowError + "; " + terminalError;
  return nullptr;
}

// The logbook's commands, which run without a host: the progress view (on
// standard output, or as a picture with --png) and the TCX export. The log
// is read where the file places put it.
int RunLogbook(const vornak::CommandLine& line, const vornak::FilePlaces& places) {
  vornak::PlacedFileSystem files(vornak::RealFileSystem(), places);
  if (line.action == vornak::LaunchAction::kExportTcx) {
    return vornak::ExportTcx(line.exportFolder, files, std::cout, std::cerr);
  }
  vornak::LogbookViewOptions options = vornak::ViewOptionsForStandardOutput();
  std::optional<vornak::PcFonts> fonts;
  if (line.png) {
    options.pngPath = *line.png;
    std::string error;
    fonts = vornak::LoadPcFonts(error);
    if (!fonts) return CannotStart(error);
    options.font = &fonts->graphics8x8;
  }
  return vornak::ShowLogbook(options, files, std::cout, std::cerr);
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
  if (line.action == vornak::LaunchAction::kLogbook || line.action == vornak::LaunchAction::kExportTcx) {
    return RunLogbook(line, places);
  }
  std::string error;
  const std::optional<vornak::PcFonts> fonts = vornak::LoadPcFonts(error);
  if (!fonts) return CannotStart(error);
  bool inWindow = false;
  std::unique_ptr<vornak::Host> host = OpenHost(line, inWindow, error);
  if (!host) return CannotStart(error);
  vornak::PlacedFileSystem files(vornak::RealFileSystem(), places);
  vornak::LogbookState logbook;
  logbook.utcOffsetMinutes = vornak::UtcOffsetMinutesOf(std::chrono::system_clock::now());
  const int status = vornak::RunProgram(*host, fonts->graphics8x8, fonts->text8x16, files, &logbook);
  // The host has given the terminal or the display back by now.
  if (logbook.failures > 0) {
    const std::string report = vornak::LogFailureReport(logbook.firstFailure, logbook.failures);
    std::cerr << "vornak20: " << report << "\n";
    // Started from the desktop menu, the user never sees standard error. A
    // quit signal asked for the end now: no box waits for a click then.
    if (inWindow && status < kSignalStatusBase) vornak::ShowMessageWindow("VORNAK MASTER", report);
  }
  return status;
}
