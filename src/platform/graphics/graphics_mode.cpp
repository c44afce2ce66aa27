/*
 * Puts the PC into the graphics mode by resetting the pixel plane, the console registers and the
 * drawing state together, and lets drawing code insist on that mode before it touches a pixel.
 */
#include "platform/graphics/graphics_mode.h"

#include <numeric>

#include "platform/program_end.h"

namespace vornak {
namespace {

void ResetPlane(GraphicsPlane& plane) {
  plane.pixels.fill(0);
  std::iota(plane.palette.begin(), plane.palette.end(), std::uint8_t{0});
  plane.cellCharacter.fill(kNoCharacter);
  plane.cellForeground.fill(0);
}

// The console's part of the switch: the registers a fresh mode starts with.
void ResetConsole(ConsoleState& console) {
  console.foreground = 15;
  console.background = 0;
  console.windowTop = 1;
  console.windowBottom = 24;
  console.cursorRow = 1;
  console.cursorColumn = 1;
}

}  // namespace

void SetGraphicsMode(Pc& pc) {
  ConsoleState& console = pc.console();
  // This return must stay ahead of the resets, or a second call would wipe the picture.
  if (console.mode == DisplayMode::kGraphics) return;
  console.mode = DisplayMode::kGraphics;
  ResetPlane(pc.video().graphics);
  ResetConsole(console);
  // The default state also has viewportSet false, so ToScreen adds no offset until SetViewport
  // runs.
  pc.graphics() = GraphicsState{};
  pc.Changed();
}

void RequireGraphicsMode(const Pc& pc) {
  if (pc.video().console.mode != DisplayMode::kGraphics) Fail(message::kIllegalFunctionCall);
}

}  // namespace vornak
