// vornak20: runs the program in a window when a display is there, in the
// terminal otherwise.
#include <iostream>
#include <memory>
#include <string>

#include "host/terminal/terminal_host.h"
#include "host/window/window_host.h"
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

}  // namespace

int main() {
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
  return vornak::RunProgram(*host, fonts->graphics8x8, fonts->text8x16);
}
