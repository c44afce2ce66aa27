// Turns what curses reads from the keyboard (get_wch) into the PC's key
// events. Pure: the terminal-specific key codes it needs are passed in.
#pragma once

#include <cstdint>
#include <optional>

#include "host/key_event.h"

namespace vornak {

// One result of get_wch: a character (OK) or a curses key code (KEY_CODE_YES).
struct CursesInput {
  bool isKeyCode = false;
  std::uint32_t value = 0;
};

// Ctrl+arrow keys have no fixed curses code; curses numbers them per terminal
// from the terminfo names kLFT5, kRIT5 and kEND5. -1: the terminal has none.
struct ExtendedKeyCodes {
  int ctrlLeft = -1;
  int ctrlRight = -1;
  int ctrlEnd = -1;
};

// The PC key for `input`: printable characters as their PC character code,
// Enter, Backspace, Tab and Esc with their scan codes, Ctrl+C as a break,
// cursor and function keys as scan codes, other control letters as their
// code 1 to 25. Nothing for keys the PC has no equivalent of, characters
// without a PC glyph, KEY_RESIZE, and Ctrl+Z (IsSuspendKey).
std::optional<HostEvent> DecodeCursesInput(const CursesInput& input, const ExtendedKeyCodes& extended);

// Whether `input` is Ctrl+Z, which suspends the program for the shell, as
// the terminal's own suspend key does for a program that lets it.
bool IsSuspendKey(const CursesInput& input);

}  // namespace vornak
