// vornak20: runs the program in a window when a display is there, in the
// terminal otherwise.
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/local_time.h"
#include "host/terminal/terminal_host.h"
#include "host/window/window_host.h"
#include "logbook/logbook_commands.h"
#include "platform/graphics/pc_fonts.h"
#include "training/program.h"

namespace {

// No display and no usable terminal, or no fonts.
constexpr int kNoHostStatus = 1;

std::unique_ptr<vornak::Host> OpenHost(std::string& why) {
  std::string windowError;
  if (std::unique_ptr<vornak::Host> host = vornak::OpenWindowHost(windowError)) return host;
  std::string terminalError;
  if (std::unique_ptr<vornak::Host> host = vornak::OpenTerminalHost(terminalError)) return host;
  why = "no display and no usable terminal: " + windowError + "; " + terminalError;
  return nullptr;
}

// The logbook's commands, which run without a host: `--logbook [--png
// FILE]` and `--export-tcx DIR`. Nothing when the arguments are not one of
// them.
std::optional<int> RunLogbookCommand(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == "--export-tcx") {
    return vornak::ExportTcx(args[1], vornak::RealFileSystem(), std::cout, std::cerr);
  }
  if ((args.size() == 1 || (args.size() == 3 && args[1] == "--png")) && args[0] == "--logbook") {
    vornak::LogbookViewOptions options = vornak::ViewOptionsForStandardOutput();
    std::optional<vornak::PcFonts> fonts;
    if (args.size() == 3) {
      options.pngPath = args[2];
      std::string error;
      fonts = vornak::LoadPcFonts(error);
      if (!fonts) {
        std::cerr << "vornak20: " << error << "\n";
        return kNoHostStatus;
      }
      options.font = &fonts->graphics8x8;
    }
    return vornak::ShowLogbook(options, vornak::RealFileSystem(), std::cout, std::cerr);
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  if (const std::optional<int> status = RunLogbookCommand(argc, argv)) return *status;
  std::string error;
  const std::optional<vornak::PcFonts> fonts = vornak::LoadPcFonts(error);
  if (!fonts) {
    std::cerr << "vornak20: " << error << "\n";
    return kNoHostStatus;
  }
  std::unique_ptr<vornak::Host> host = OpenHost(error);
  if (!host) {
    std::cerr << "vornak20: " << error << "\n";
    return kNoHostStatus;
  }
  vornak::LogbookState logbook;
  logbook.utcOffsetMinutes = vornak::UtcOffsetMinutesOf(std::chrono::system_clock::now());
  const int status = vornak::RunProgram(*host, fonts->graphics8x8, fonts->text8x16, vornak::RealFileSystem(), &logbook);
  // The host has given the terminal or the display back by now.
  if (logbook.failures > 0) {
    std::cerr << "vornak20: " << vornak::LogFailureReport(logbook.firstFailure, logbook.failures) << "\n";
  }
  return status;
}
