// A filled rectangle, clipped to the viewport.
#pragma once

#include <cstdint>

#include "platform/pc.h"

namespace vornak {

// Both corners, relative to the origin and in either order, are mapped to the
// screen; every pixel of the rectangle between them, both corners included,
// that lies inside the viewport becomes `colour` (its low four bits). What
// lies outside is cut off without error. The drawing position moves to the
// second corner. Fails ("Illegal function call") only in the text mode.
void FillBox(Pc& pc, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint8_t colour);

}  // namespace vornak
