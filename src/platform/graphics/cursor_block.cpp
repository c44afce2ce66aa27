/*
 * Inverts the bits of a colour in the pixels of one character cell.
 */
#include "platform/graphics/cursor_block.h"

#include "platform/graphics/internal/drawn_pixels.h"
#include "platform/graphics/text_pixels.h"

namespace vornak {

void XorCursorBlock(Pc& pc, int row, int column, bool lowerHalf, std::uint8_t colour) {
  GraphicsPlane& plane = pc.video().graphics;
  // Rows and columns count from 1, pixels from 0: row 2, column 3 starts at pixel x 16, y 8.
  const int x0 = (column - 1) * kCellPixels;
  const int y0 = (row - 1) * kCellPixels;
  for (int dy = lowerHalf ? kCellPixels / 2 : 0; dy < kCellPixels; ++dy) {
    for (int dx = 0; dx < kCellPixels; ++dx) {
      std::uint8_t& pixel = plane.At(x0 + dx, y0 + dy);
      pixel = static_cast<std::uint8_t>((pixel ^ colour) & kAttributeMask);
    }
  }
  pc.Changed();
}

}  // namespace vornak
