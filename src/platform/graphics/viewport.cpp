/*
 * Holds the rules for the viewport in the shared GraphicsState: setting it, filling it, mapping
 * coordinates to the screen and testing points against it. SetViewport checks its corners before
 * it stores them, so the other functions can use the edges as ordered and on the screen. The edges
 * are inclusive throughout.
 */
#include "platform/graphics/viewport.h"

#include <algorithm>

#include "platform/graphics/graphics_mode.h"
#include "platform/graphics/internal/drawn_pixels.h"
#include "platform/program_end.h"

namespace vornak {
namespace {

void Require(bool condition) {
  if (!condition) Fail(message::kIllegalFunctionCall);
}

void CentreDrawingPosition(GraphicsState& graphics) {
  // The division drops the half: edges 0 and 639 give 319, and 0 and 199 give 99.
  graphics.drawX = (graphics.left + graphics.right) / 2;
  graphics.drawY = (graphics.top + graphics.bottom) / 2;
}

void FillViewport(Pc& pc, std::uint8_t attribute) {
  const GraphicsState& graphics = pc.graphics();
  FillPixels(pc.video().graphics, graphics.left, graphics.top, graphics.right, graphics.bottom, attribute);
  pc.Changed();
}

}  // namespace

void SetViewport(Pc& pc, std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom,
                 std::optional<std::uint8_t> fill) {
  RequireGraphicsMode(pc);
  // Ordering comes before the range check, which then needs to test just the smaller values
  // against 0 and the larger ones against the screen size.
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  Require(left != right && top != bottom);
  Require(left >= 0 && top >= 0 && right < kGraphicsWidth && bottom < kGraphicsHeight);
  // Nothing is stored until the checks have passed, so a failing call leaves the old viewport in
  // place.
  GraphicsState& graphics = pc.graphics();
  graphics.left = left;
  graphics.top = top;
  graphics.right = right;
  graphics.bottom = bottom;
  graphics.viewportSet = true;
  CentreDrawingPosition(graphics);
  if (fill) FillViewport(pc, *fill);
}

void ClearViewport(Pc& pc) {
  FillViewport(pc, 0);
  CentreDrawingPosition(pc.graphics());
}

ScreenPoint ToScreen(const GraphicsState& graphics, int x, int y) {
  // With a viewport set at (100, 50), the point (5, 5) maps to (105, 55). The result is not
  // clipped and may lie off the screen.
  if (!graphics.viewportSet) return {x, y};
  return {x + graphics.left, y + graphics.top};
}

bool InViewport(const GraphicsState& graphics, int x, int y) {
  return x >= graphics.left && x <= graphics.right && y >= graphics.top && y <= graphics.bottom;
}

}  // namespace vornak
