// What the terminal database says about the terminal we run on, asked before
// curses takes the screen, so an unfit terminal is refused untouched.
#pragma once

#include <string>

#include "host/terminal/internal/terminal_look.h"

namespace vornak {

struct TerminalTraits {
  TerminalDescription description;  // all but the locale's part
  std::string resetSequence;        // attributes and line drawing off, cursor on, keypad off, alternate screen left
};

// Looks up $TERM for standard output. False, with a one-line `error`, when
// TERM is unset or unknown or the terminal database is missing.
bool ProbeTerminal(TerminalTraits& traits, std::string& error);

// The curses key code of the terminal's key `capability` (a terminfo name
// such as "kLFT5"); -1 when the terminal has no such key. Needs the curses
// screen open with the keypad on.
int TerminalKeyCode(const char* capability);

}  // namespace vornak
