// A straight line drawn with a 16-bit on/off pattern, clipped to the viewport.
#pragma once

#include <cstdint>

#include "platform/pc.h"

namespace vornak {

// Both points, relative to the origin, are mapped to the screen. The pixels
// of the line are visited from the end with the smaller x to the other one (a
// vertical line from (x1, y1) to (x2, y2)), skipping those outside the
// viewport; the k-th pixel visited inside (k from 0) becomes `colour` when
// bit 15 - (k mod 16) of `style` is set and keeps its value otherwise. So
// 0xFFFF is solid and 0xCCCC is 2 on, 2 off from the first point. The drawing
// position moves to the second point. Fails ("Illegal function call") only in
// the text mode.
void DrawStyledLine(Pc& pc, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint8_t colour,
                    std::uint16_t style);

}  // namespace vornak
