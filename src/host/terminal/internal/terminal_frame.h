// What the terminal shows for one state of the video memory: 25 x 80 cells of
// a Unicode character in two PC colours, and the cursor. Composing it is pure,
// so the whole picture can be checked without a terminal.
#pragma once

#include <array>
#include <cstdint>

#include "host/video_memory.h"

namespace vornak {

struct FrameCell {
  char32_t glyph = U' ';
  std::uint8_t foreground = 7;  // PC colour numbers 0 to 15
  std::uint8_t background = 0;
  bool blink = false;  // the glyph alternates between shown and hidden
  bool operator==(const FrameCell&) const = default;
};

struct FrameCursor {
  bool shown = false;
  int row = 1;     // 1 to 25
  int column = 1;  // 1 to 80
  bool insertShape = false;
  bool operator==(const FrameCursor&) const = default;
};

struct Frame {
  std::array<FrameCell, kTextRows * kTextColumns> cells{};
  FrameCursor cursor;

  const FrameCell& At(int row, int column) const {
    return cells[static_cast<std::size_t>((row - 1) * kTextColumns + (column - 1))];
  }
  bool HasBlink() const;
};

// Text mode: every cell's character through the PC character set, colours
// from its attribute (foreground bits 0-3, background bits 4-6, blink bit 7).
// Graphics mode: a cell that holds a character shows it in its foreground's
// displayed colour on the displayed colour of attribute 0; every other cell
// shows its pixels as quadrant blocks, without the line editor's pixel
// cursor (the terminal shows its own). The cursor is copied from the
// console, column 81 showing in column 80.
Frame ComposeFrame(const VideoMemory& video);

// The cursor as the console places it (part of ComposeFrame).
FrameCursor CursorOf(const ConsoleState& console);

}  // namespace vornak
