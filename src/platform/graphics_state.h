// The graphics adapter's registers that the console and the drawing share:
// the viewport every drawing is clipped to, the origin its coordinates are
// relative to, and the drawing position. All in screen pixels.
#pragma once

#include <cstdint>

namespace vornak {

struct GraphicsState {
  // The viewport, both corners included. The whole screen after the mode
  // switch.
  std::int16_t left = 0;
  std::int16_t top = 0;
  std::int16_t right = 639;
  std::int16_t bottom = 199;
  // SetViewport was called since the mode switch: the origin is then
  // (left, top) instead of (0, 0), and ClearScreen clears only the viewport.
  bool viewportSet = false;
  // The last point referenced, where a drawing that gives no start point
  // would begin. Every drawing of the program gives both ends, so only the
  // resets (the viewport's centre) and the line and box ends move it.
  int drawX = 320;
  int drawY = 100;
};

}  // namespace vornak
