/*
 * Maps the two corners to screen pixels, puts them in order, cuts them to the viewport and leaves
 * the writing to FillPixels.
 */
#include "platform/graphics/fill_box.h"

#include <algorithm>

#include "platform/graphics/graphics_mode.h"
#include "platform/graphics/internal/drawn_pixels.h"
#include "platform/graphics/viewport.h"

namespace vornak {

void FillBox(Pc& pc, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint8_t colour) {
  RequireGraphicsMode(pc);
  GraphicsState& graphics = pc.graphics();
  const ScreenPoint first = ToScreen(graphics, x1, y1);
  const ScreenPoint second = ToScreen(graphics, x2, y2);
  // Clipping follows the mapping because the viewport edges are screen pixels too. With mapped x
  // values 250 and 150 and a viewport from 100 to 200, left becomes 150 and right 200.
  const int left = std::max<int>(std::min(first.x, second.x), graphics.left);
  const int right = std::min<int>(std::max(first.x, second.x), graphics.right);
  const int top = std::max<int>(std::min(first.y, second.y), graphics.top);
  const int bottom = std::min<int>(std::max(first.y, second.y), graphics.bottom);
  // An empty range (left > right or top > bottom) is a box wholly outside.
  FillPixels(pc.video().graphics, left, top, right, bottom, colour);
  // The unclipped corner is stored, so the drawing position may lie outside the viewport.
  graphics.drawX = second.x;
  graphics.drawY = second.y;
  pc.Changed();
}

}  // namespace vornak
