// The graphics viewport: the rectangle every drawing is clipped to, and the
// origin that drawing coordinates are relative to once it has been set.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/pc.h"

namespace vornak {

struct ScreenPoint {
  int x = 0;
  int y = 0;
};

// The viewport becomes (left, top) to (right, bottom) in screen pixels, both
// included, with the corners put in order first, and the origin becomes its
// top-left corner. With a fill attribute every pixel of the viewport takes
// it; no border is drawn. Fails ("Illegal function call") in the text mode,
// for equal x or equal y values, a negative value, x beyond 639 or y beyond
// 199.
void SetViewport(Pc& pc, std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom,
                 std::optional<std::uint8_t> fill);

// ClearScreen's graphics half: every pixel of the viewport (the whole screen
// when none was set) becomes attribute 0, and the drawing position goes back
// to the viewport's centre.
void ClearViewport(Pc& pc);

// A drawing coordinate, relative to the origin, on the screen.
ScreenPoint ToScreen(const GraphicsState& graphics, int x, int y);

bool InViewport(const GraphicsState& graphics, int x, int y);

}  // namespace vornak
