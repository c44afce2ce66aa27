/*
 * Builds the frame the terminal shows from video memory, cell by cell, with rows and columns
 * counted from 1. Text cells are decoded from their attribute byte; graphics cells use the
 * character recorded for them, or else are reduced from their pixels to a two-colour block. The
 * cursor is derived separately, so it can be updated without composing the cells again.
 */
#include "host/terminal/terminal_frame.h"

#include <algorithm>

#include "host/cp437.h"
#include "host/terminal/terminal_blocks.h"

namespace vornak {
namespace {

// Attribute 0x9E gives foreground 14, background 1 and blink, as bit 7 is kept out of the
// background.
FrameCell TextModeCell(const TextCell& cell) {
  return {Cp437ToUnicode(cell.character), static_cast<std::uint8_t>(cell.attribute & 15u),
          static_cast<std::uint8_t>((cell.attribute >> 4) & 7u), (cell.attribute & 128u) != 0};
}

std::uint8_t DisplayedColour(const GraphicsPlane& graphics, std::uint8_t attribute) {
  return static_cast<std::uint8_t>(graphics.palette[attribute & 15u] & 15u);
}

FrameCell GraphicsModeCell(const GraphicsPlane& graphics, int row, int column) {
  const auto index = static_cast<std::size_t>((row - 1) * kTextColumns + (column - 1));
  const std::int16_t character = graphics.cellCharacter[index];
  // A recorded character wins over the pixels, so text drawn in graphics mode stays text.
  if (character != kNoCharacter) {
    return {Cp437ToUnicode(static_cast<std::uint8_t>(character)),
            DisplayedColour(graphics, graphics.cellForeground[index]), DisplayedColour(graphics, 0), false};
  }
  CellPixels pixels{};
  for (int y = 0; y < kCellPixels; ++y) {
    for (int x = 0; x < kCellPixels; ++x) {
      const std::uint8_t attribute = graphics.At((column - 1) * kCellPixels + x, (row - 1) * kCellPixels + y);
      // Translated through the palette first, so attributes showing the same colour count as one
      // when the block is chosen.
      pixels[static_cast<std::size_t>(y * kCellPixels + x)] = DisplayedColour(graphics, attribute);
    }
  }
  const QuadrantBlock block = ChooseQuadrantBlock(pixels);
  return {block.glyph, block.foreground, block.background, false};
}

}  // namespace

bool Frame::HasBlink() const {
  return std::any_of(cells.begin(), cells.end(), [](const FrameCell& cell) { return cell.blink; });
}

Frame ComposeFrame(const VideoMemory& video) {
  Frame frame;
  const bool graphics = video.console.mode == DisplayMode::kGraphics;
  for (int row = 1; row <= kTextRows; ++row) {
    for (int column = 1; column <= kTextColumns; ++column) {
      frame.cells[static_cast<std::size_t>((row - 1) * kTextColumns + (column - 1))] =
          graphics ? GraphicsModeCell(video.graphics, row, column) : TextModeCell(video.Cell(row, column));
    }
  }
  frame.cursor = CursorOf(video.console);
  return frame;
}

FrameCursor CursorOf(const ConsoleState& console) {
  // Clamped because the painter subtracts 1 from both: a row of 0 becomes 1, not screen line -1.
  return {console.cursorShown, std::clamp<int>(console.cursorRow, 1, kTextRows),
          std::clamp<int>(console.cursorColumn, 1, kTextColumns), console.cursorInsertShape};
}

}  // namespace vornak
