// vornak20: opens the terminal host (the window comes first when a display
// is there) and runs the program on it.
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "host/terminal/terminal_host.h"
#include "platform/graphics/pc_fonts.h"
#include "training/program.h"

namespace {

// No display and no usable terminal.
constexpr int kNoHostStatus = 1;

std::unique_ptr<vornak::Host> OpenHost(std::string& why) {
  std::string terminalError;
  std::unique_ptr<vornak::Host> host = vornak::OpenTerminalHost(terminalError);
  if (host) return host;
  why = "no display and no usable terminal: " + terminalError;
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
