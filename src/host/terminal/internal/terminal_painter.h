// Draws frames on the curses screen. The painter rewrites every cell of the
// curses window and leaves it to curses' own comparison to send only what
// changed to the terminal.
#pragma once

#include <string>

#include "host/terminal/internal/terminal_frame.h"
#include "host/terminal/internal/terminal_look.h"

namespace vornak {

// The request shown instead of the screen while the terminal is too small.
std::string TooSmallMessage(int columns, int rows);

class TerminalPainter {
 public:
  // Draws in `look`, which the terminal and the locale allow; the curses
  // screen is open, with colours started unless the look has none.
  explicit TerminalPainter(const TerminalLook& look) : look_(look) {}

  // Draws `frame` at the top left, blinking glyphs hidden when `blinkHidden`,
  // or the request for a larger terminal while the terminal is smaller than
  // 80 x 25; then brings the terminal up to date.
  void Paint(const Frame& frame, bool blinkHidden);

  // The terminal has a new size (curses knows it already): the next paint
  // starts from a blank terminal.
  void Resized() { redrawAll_ = true; }

  // Whether the terminal is large enough to show the screen.
  static bool Fits();

 private:
  void PaintCells(const Frame& frame, bool blinkHidden);
  void PaintTooSmall();
  void SetCursorVisibility(int visibility);

  TerminalLook look_;
  bool redrawAll_ = true;
  bool fitted_ = false;        // whether the last paint showed the screen rather than the request
  int cursorVisibility_ = -1;  // curs_set's value now: 0 hidden, 1 normal, 2 very visible
};

}  // namespace vornak
