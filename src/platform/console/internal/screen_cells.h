// The console's three ways of touching the screen, in whichever display mode
// is on: put one character into a cell, blank whole rows, scroll rows up.
#pragma once

#include <cstdint>

#include "platform/pc.h"

namespace vornak {

// Text-mode attribute for the current colours: 16 x (background mod 8) +
// (foreground mod 16), plus 128 (blink) for foregrounds 16 and above.
std::uint8_t CurrentAttribute(const ConsoleState& console);

void PutCharacter(Pc& pc, int row, int column, std::uint8_t code);
// Rows top..bottom, all 80 columns: spaces in the current colours (text) or
// colour number 0 (graphics).
void BlankRows(Pc& pc, int top, int bottom);
// Rows top+1..bottom move up one row over the full width; row bottom is blank.
void ScrollRows(Pc& pc, int top, int bottom);

}  // namespace vornak
