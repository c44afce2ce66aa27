// The PC's 16 colour numbers on a curses terminal. The PC counts blue as 1
// and red as 4; curses (and the ANSI terminals under it) the other way round,
// so every colour is translated before it reaches the terminal.
#pragma once

#include <cstdint>

namespace vornak {

inline constexpr int kPcColours = 16;

// The terminal colour number that shows PC colour `pcColour` (0 to 15; only
// the low four bits are used). 8 to 15 are the bright colours on both sides.
int TerminalColourOf(std::uint8_t pcColour);

}  // namespace vornak
