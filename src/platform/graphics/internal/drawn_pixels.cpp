/*
 * Writes attributes into the graphics plane and resets the text cell under a written pixel to
 * kNoCharacter. Coordinates are not checked here, so callers must clip first.
 */
#include "platform/graphics/internal/drawn_pixels.h"

#include <cstddef>

#include "platform/graphics/text_pixels.h"

namespace vornak {
namespace {

void MarkDrawn(GraphicsPlane& plane, int x, int y) {
  // Pixel (17, 9) lies in cell row 1, column 2, counted from 0, which is index 1 x 80 + 2 = 82.
  plane.cellCharacter[static_cast<std::size_t>((y / kCellPixels) * kTextColumns + x / kCellPixels)] = kNoCharacter;
}

}  // namespace

void DrawPixel(GraphicsPlane& plane, int x, int y, std::uint8_t attribute) {
  plane.At(x, y) = attribute & kAttributeMask;
  MarkDrawn(plane, x, y);
}

void XorPixel(GraphicsPlane& plane, int x, int y, std::uint8_t value) {
  // The mask is applied before the test, so 0x10 counts as 0 too.
  if ((value & kAttributeMask) == 0) return;
  plane.At(x, y) = static_cast<std::uint8_t>((plane.At(x, y) ^ value) & kAttributeMask);
  MarkDrawn(plane, x, y);
}

void FillPixels(GraphicsPlane& plane, int left, int top, int right, int bottom, std::uint8_t attribute) {
  // An empty range runs no pass, which FillBox relies on for boxes outside the viewport.
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) DrawPixel(plane, x, y, attribute);
  }
}

}  // namespace vornak
