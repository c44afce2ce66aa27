// The line editor's cursor in the graphics mode, which has no cursor of its
// own: a block combined with the cell's pixels by exclusive-or, so drawing it
// a second time removes it.
#pragma once

#include <cstdint>

#include "platform/pc.h"

namespace vornak {

// XORs `colour` into the cell (row, column): all 8 pixel rows, or the lower 4
// with `lowerHalf` (insert mode). The cell keeps its character: the block is
// not part of the text, and hosts showing text as text draw a cursor of their
// own.
void XorCursorBlock(Pc& pc, int row, int column, bool lowerHalf, std::uint8_t colour);

}  // namespace vornak
