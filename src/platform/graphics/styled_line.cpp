#include "platform/graphics/styled_line.h"

#include <cstdlib>
#include <utility>

#include "platform/graphics/graphics_mode.h"
#include "platform/graphics/internal/drawn_pixels.h"
#include "platform/graphics/viewport.h"

namespace vornak {
namespace {

// Visits the pixels of the line inside the viewport and applies the style;
// the pattern counts only the pixels that are drawn on, so it starts with its
// top bit at the first pixel inside.
class StyledPen {
 public:
  StyledPen(Pc& pc, std::uint8_t colour, std::uint16_t style) : pc_(pc), colour_(colour), style_(style) {}

  void Visit(int x, int y) {
    if (!InViewport(pc_.graphics(), x, y)) return;
    const int bit = 15 - count_ % 16;
    if (((style_ >> bit) & 1) != 0) DrawPixel(pc_.video().graphics, x, y, colour_);
    ++count_;
  }

 private:
  Pc& pc_;
  std::uint8_t colour_;
  std::uint16_t style_;
  int count_ = 0;
};

// Bresenham's line from `from` to `to`, where from.x <= to.x.
void Trace(ScreenPoint from, ScreenPoint to, StyledPen& pen) {
  const int dx = to.x - from.x;
  const int dy = std::abs(to.y - from.y);
  const int stepY = to.y >= from.y ? 1 : -1;
  int x = from.x;
  int y = from.y;
  if (dx >= dy) {
    int error = dx / 2;
    for (int i = 0; i <= dx; ++i, ++x) {
      pen.Visit(x, y);
      error -= dy;
      if (error < 0) {
        y += stepY;
        error += dx;
      }
    }
  } else {
    int error = dy / 2;
    for (int i = 0; i <= dy; ++i, y += stepY) {
      pen.Visit(x, y);
      error -= dx;
      if (error < 0) {
        ++x;
        error += dy;
      }
    }
  }
}

}  // namespace

void DrawStyledLine(Pc& pc, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint8_t colour,
                    std::uint16_t style) {
  RequireGraphicsMode(pc);
  const ScreenPoint first = ToScreen(pc.graphics(), x1, y1);
  const ScreenPoint second = ToScreen(pc.graphics(), x2, y2);
  StyledPen pen(pc, colour, style);
  if (second.x < first.x) {
    Trace(second, first, pen);
  } else {
    Trace(first, second, pen);
  }
  pc.graphics().drawX = second.x;
  pc.graphics().drawY = second.y;
  pc.Changed();
}

}  // namespace vornak
