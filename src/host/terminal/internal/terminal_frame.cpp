/*
 * Turns video memory into a grid of glyphs in two colours each, plus a cursor. ComposeFrame
 * chooses between text and graphics once per frame, then builds each cell independently. In
 * graphics mode a stored character is used directly, while other cells go from raw attributes
 * through cursor removal and the palette to ChooseQuadrantBlock. No state is kept between calls.
 */
#include "host/terminal/internal/terminal_frame.h"

#include <algorithm>

#include "host/cp437.h"
#include "host/terminal/internal/terminal_blocks.h"

namespace vornak {
namespace {

FrameCell TextModeCell(const TextCell& cell) {
  // Attribute 0x9E gives foreground 14, background 1 and blink on; bit 7 never reaches the
  // background number.
  return {Cp437ToUnicode(cell.character), static_cast<std::uint8_t>(cell.attribute & 15u),
          static_cast<std::uint8_t>((cell.attribute >> 4) & 7u), (cell.attribute & 128u) != 0};
}

std::uint8_t DisplayedColour(const GraphicsPlane& graphics, std::uint8_t attribute) {
  return static_cast<std::uint8_t>(graphics.palette[attribute & 15u] & 15u);
}

// The line editor's cursor of the graphics mode is a block in the pixels,
// combined by exclusive-or in the foreground (the lower half in insert
// mode). The terminal shows its own cursor on that cell, so the block is
// taken out again: the user sees one cursor, on a written cell or not.
void RemovePixelCursor(CellPixels& attributes, const ConsoleState& console) {
  const auto colour = static_cast<std::uint8_t>(console.foreground & 15);
  for (int y = console.cursorInsertShape ? kCellPixels / 2 : 0; y < kCellPixels; ++y) {
    for (int x = 0; x < kCellPixels; ++x) {
      std::uint8_t& pixel = attributes[static_cast<std::size_t>(y * kCellPixels + x)];
      // Exclusive-or with the same colour undoes itself: a pixel of 0 under a cursor of colour 14
      // is stored as 14, and 14 ^ 14 is 0 again.
      pixel = static_cast<std::uint8_t>((pixel ^ colour) & 15u);
    }
  }
}

FrameCell GraphicsModeCell(const VideoMemory& video, int row, int column) {
  const GraphicsPlane& graphics = video.graphics;
  // Rows and columns count from 1, so row 2, column 3 is index 82.
  const auto index = static_cast<std::size_t>((row - 1) * kTextColumns + (column - 1));
  const std::int16_t character = graphics.cellCharacter[index];
  if (character != kNoCharacter) {
    return {Cp437ToUnicode(static_cast<std::uint8_t>(character)),
            DisplayedColour(graphics, graphics.cellForeground[index]), DisplayedColour(graphics, 0), false};
  }
  CellPixels pixels{};
  for (int y = 0; y < kCellPixels; ++y) {
    for (int x = 0; x < kCellPixels; ++x) {
      pixels[static_cast<std::size_t>(y * kCellPixels + x)] =
          graphics.At((column - 1) * kCellPixels + x, (row - 1) * kCellPixels + y);
    }
  }
  const FrameCursor cursor = CursorOf(video.console);
  // This has to come before the palette step below: the block was combined with raw attributes,
  // and exclusive-or on displayed colours would not restore them.
  if (cursor.shown && cursor.row == row && cursor.column == column) RemovePixelCursor(pixels, video.console);
  for (std::uint8_t& pixel : pixels) pixel = DisplayedColour(graphics, pixel);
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
          graphics ? GraphicsModeCell(video, row, column) : TextModeCell(video.Cell(row, column));
    }
  }
  frame.cursor = CursorOf(video.console);
  return frame;
}

FrameCursor CursorOf(const ConsoleState& console) {
  // The frame's cursor and the cell cleaned in GraphicsModeCell both take this clamped position,
  // so the two always agree on the cell.
  return {console.cursorShown, std::clamp<int>(console.cursorRow, 1, kTextRows),
          std::clamp<int>(console.cursorColumn, 1, kTextColumns), console.cursorInsertShape};
}

}  // namespace vornak
