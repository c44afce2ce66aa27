// The host that runs the program in a text terminal through curses: the PC
// screen as 80 x 25 cells in the colours and characters the terminal has
// (graphics as block characters), the keyboard through the terminal's key
// sequences.
#pragma once

#include <memory>
#include <string>

#include "host/real_host.h"

namespace vornak {

// Takes over the terminal on standard input and output. Returns nullptr, with
// a one-line reason in `error` and the terminal untouched, when standard input
// or output is not a terminal, the terminal type is unknown, or the terminal
// cannot place its cursor. The terminal is given back by Shutdown, by the
// destructor if Shutdown never ran, and on a crash signal; for as long as the
// program is suspended (Ctrl+Z, SIGTSTP), after which its screen is drawn
// anew.
std::unique_ptr<RealHost> OpenTerminalHost(std::string& error);

}  // namespace vornak
