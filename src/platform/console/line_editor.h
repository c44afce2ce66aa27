// Editing one line of input on the screen, from the cell where the cursor
// stands, until Enter. The line shows on the screen as typed and wraps on to
// the next rows like any printed text.
#pragma once

#include <string>

#include "platform/pc.h"

namespace vornak {

inline constexpr std::size_t kMaxLineLength = 255;

// Returns the typed line; the cursor is left on the cell of the edit
// position at the moment Enter was pressed. Ctrl+C or Ctrl+Break ends the
// program (the break end) instead.
std::string EditLine(Pc& pc);

}  // namespace vornak
