// One cell of a frame as a particular terminal draws it: the character it
// is sent, from the alternate character set or not, and the colours and
// attributes it is drawn in. Pure, so every look can be checked without a
// terminal.
#pragma once

#include "host/terminal/internal/terminal_colours.h"
#include "host/terminal/internal/terminal_frame.h"
#include "host/terminal/internal/terminal_look.h"

namespace vornak {

struct TerminalCell {
  // The character to send: any in the Unicode look, printable 7-bit ASCII
  // in the ASCII look.
  char32_t glyph = U' ';
  // The ASCII look: the alternate character set's letter to send instead of
  // `glyph` when the terminal has that character; 0 for none.
  char alternate = 0;
  CellStyle style;
  bool operator==(const TerminalCell&) const = default;
};

// `cell` under `look`. A glyph in its background colour is a space. With
// the PC's characters a quadrant block becomes the nearest half or whole
// block and the dashed line a colon. In the ASCII look a quadrant block
// becomes a whole cell in one colour: the block's foreground where it covers
// at least half the cell, else its background.
TerminalCell TerminalCellOf(const FrameCell& cell, const TerminalLook& look);

}  // namespace vornak
