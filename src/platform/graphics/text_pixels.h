// Text in the graphics mode: character cells drawn into the pixels from the
// 8x8 font, and the pixel work behind clearing and scrolling text rows.
// Each drawn cell also remembers its character, for hosts that show text as
// text.
#pragma once

#include <cstdint>

#include "platform/pc.h"

namespace vornak {

inline constexpr int kCellPixels = 8;

// All 64 pixels of the cell: glyph pixels in `foreground`, the rest colour 0.
void DrawGlyphCell(Pc& pc, int row, int column, std::uint8_t code, std::uint8_t foreground);

// Text rows `top` to `bottom`, all 80 columns, become colour 0.
void BlankPixelRows(Pc& pc, int top, int bottom);

// Text rows top+1..bottom move up one text row; row `bottom` becomes colour 0.
void ScrollPixelRows(Pc& pc, int top, int bottom);

}  // namespace vornak
