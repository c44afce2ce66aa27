// The pixel writes of the graphics drawing. Each one also takes the mark of
// the character off the pixel's text cell, so hosts that show text as text
// draw that cell from its pixels from now on.
#pragma once

#include <cstdint>

#include "host/video_memory.h"

namespace vornak {

// Only the four planes exist: higher bits of an attribute are dropped.
inline constexpr std::uint8_t kAttributeMask = 0x0F;

// The pixel (x, y), on the screen, becomes `attribute`.
void DrawPixel(GraphicsPlane& plane, int x, int y, std::uint8_t attribute);

// The pixel (x, y), on the screen, becomes its attribute exclusive-or `value`;
// a value of 0 leaves pixel and cell alone.
void XorPixel(GraphicsPlane& plane, int x, int y, std::uint8_t value);

// Every pixel from (left, top) to (right, bottom), both included and all on
// the screen, becomes `attribute`.
void FillPixels(GraphicsPlane& plane, int left, int top, int right, int bottom, std::uint8_t attribute);

}  // namespace vornak
