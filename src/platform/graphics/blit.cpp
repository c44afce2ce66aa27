/*
 * Combines an image block with the pixel plane by exclusive-or. The point is converted to screen
 * coordinates, the block and its far corner are checked, and the pixels follow row by row;
 * whatever can refuse the call comes before the first pixel changes.
 */
#include "platform/graphics/blit.h"

#include "platform/graphics/graphics_mode.h"
#include "platform/graphics/internal/drawn_pixels.h"
#include "platform/graphics/viewport.h"
#include "platform/program_end.h"
#include "platform/sound/numeric_conversions.h"

namespace vornak {
namespace {

void Require(bool condition) {
  if (!condition) Fail(message::kIllegalFunctionCall);
}

}  // namespace

void BlitImage(Pc& pc, float x, float y, ImageBlock image) {
  RequireGraphicsMode(pc);
  const GraphicsState& graphics = pc.graphics();
  const ScreenPoint at = ToScreen(graphics, RoundToInteger(x), RoundToInteger(y));
  Require(IsWholeImageBlock(image));
  const int width = ImageWidth(image);
  const int height = ImageHeight(image);
  // The far corner is inclusive: 8 pixels from x 10 end at 17.
  Require(at.x >= 0 && at.y >= 0 && InViewport(graphics, at.x + width - 1, at.y + height - 1));
  GraphicsPlane& plane = pc.video().graphics;
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      XorPixel(plane, at.x + column, at.y + row, ImagePixel(image, row, column));
    }
  }
  pc.Changed();
}

}  // namespace vornak
