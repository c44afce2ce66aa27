/*
 * Keeps two views of graphics-mode text in step: the pixels, and the character and foreground
 * remembered for a cell. Drawing sets both, blanking clears the pixels and the characters, and
 * scrolling moves both before blanking the freed row. Rows and columns count from 1 and are not
 * checked, so callers must stay on the screen.
 */
#include "platform/graphics/text_pixels.h"

#include <algorithm>
#include <cstddef>

namespace vornak {
namespace {

// Row 2, column 3 gives (2 - 1) x 80 + 2 = 82.
std::size_t CellIndex(int row, int column) { return static_cast<std::size_t>((row - 1) * kTextColumns + (column - 1)); }

// Pointers rather than element references, so that one past the last row is
// a valid end.
std::uint8_t* PixelRow(GraphicsPlane& plane, int y) { return plane.pixels.data() + y * kGraphicsWidth; }
std::int16_t* CharacterRow(GraphicsPlane& plane, int row) {
  return plane.cellCharacter.data() + (row - 1) * kTextColumns;
}
std::uint8_t* ForegroundRow(GraphicsPlane& plane, int row) {
  return plane.cellForeground.data() + (row - 1) * kTextColumns;
}

}  // namespace

void DrawGlyphCell(Pc& pc, int row, int column, std::uint8_t code, std::uint8_t foreground) {
  GraphicsPlane& plane = pc.video().graphics;
  const std::uint8_t* glyph = pc.graphicsFont().Glyph(code);
  const int x0 = (column - 1) * kCellPixels;
  const int y0 = (row - 1) * kCellPixels;
  for (int dy = 0; dy < kCellPixels; ++dy) {
    // A font with fewer than eight rows gets blank lines below it instead of a read past its
    // glyph.
    const std::uint8_t bits = dy < pc.graphicsFont().height ? glyph[dy] : std::uint8_t{0};
    std::uint8_t* line = PixelRow(plane, y0 + dy) + x0;
    for (int dx = 0; dx < kCellPixels; ++dx) {
      // Bit 7 is the leftmost pixel: bits 0xC0 colour the first two pixels and set the other six
      // to 0.
      line[dx] = (bits & (0x80 >> dx)) != 0 ? foreground : std::uint8_t{0};
    }
  }
  // The pixels above are written directly, not through DrawPixel, which would take this mark off
  // the cell.
  plane.cellCharacter[CellIndex(row, column)] = code;
  plane.cellForeground[CellIndex(row, column)] = foreground;
  pc.Changed();
}

void BlankPixelRows(Pc& pc, int top, int bottom) {
  GraphicsPlane& plane = pc.video().graphics;
  // The end pointer is exclusive: text rows 2 to 3 cover pixel rows 8 to 23 and stop at the start
  // of row 24.
  std::fill(PixelRow(plane, (top - 1) * kCellPixels), PixelRow(plane, bottom * kCellPixels), std::uint8_t{0});
  std::fill(CharacterRow(plane, top), CharacterRow(plane, bottom + 1), kNoCharacter);
  pc.Changed();
}

void ScrollPixelRows(Pc& pc, int top, int bottom) {
  GraphicsPlane& plane = pc.video().graphics;
  if (bottom > top) {
    // Source and target overlap, which std::copy allows here because the target starts before the
    // source. For rows 1 to 24, pixel rows 8 to 191 move to 0 to 183.
    std::copy(PixelRow(plane, top * kCellPixels), PixelRow(plane, bottom * kCellPixels),
              PixelRow(plane, (top - 1) * kCellPixels));
    std::copy(CharacterRow(plane, top + 1), CharacterRow(plane, bottom + 1), CharacterRow(plane, top));
    std::copy(ForegroundRow(plane, top + 1), ForegroundRow(plane, bottom + 1), ForegroundRow(plane, top));
  }
  // With top equal to bottom nothing moves, and this blanking is the whole scroll.
  BlankPixelRows(pc, bottom, bottom);
}

}  // namespace vornak
