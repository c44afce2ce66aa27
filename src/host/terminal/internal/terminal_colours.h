// The PC's 16 colour numbers on a curses terminal, for each colour depth a
// terminal can have. The PC counts blue as 1 and red as 4; curses (and the
// ANSI terminals under it) the other way round, so every colour is
// translated before it reaches the terminal.
#pragma once

#include <cstdint>

#include "host/terminal/internal/terminal_look.h"

namespace vornak {

inline constexpr int kPcColours = 16;

// The terminal colour number that shows PC colour `pcColour` (0 to 15; only
// the low four bits are used). 8 to 15 are the bright colours on both sides.
int TerminalColourOf(std::uint8_t pcColour);

// The entry of the 256-colour palette nearest to the PC's colour. Only the
// fixed entries 16 to 255 are taken (the colour cube and the grey ramp):
// the first 16 follow the terminal's theme.
int Nearest256Colour(std::uint8_t pcColour);

// The PC's colour as a direct colour number 0xRRGGBB. Direct-colour
// terminals read the numbers 0 to 7 as their theme's colours, so black is
// sent as the nearest number past them.
int DirectColourOf(std::uint8_t pcColour);

// Whether the PC's colour is light: on a terminal without colours a light
// background is shown in reverse video, so that the coloured screens of the
// workout stand apart from the dark ones.
bool IsLightColour(std::uint8_t pcColour);

// How a cell in PC colours `foreground` on `background` is drawn.
struct CellStyle {
  int foreground = -1;  // terminal colour numbers; -1: the terminal's default (no colours)
  int background = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool operator==(const CellStyle&) const = default;
};

// 256 and direct: the PC's exact colours. 16: the terminal's own. 8: bright
// foregrounds through bold, bright backgrounds as their dark neighbours, or
// through blink on the Linux console. None: the default colours, bold for a
// bright foreground and reverse video on a light background.
CellStyle StyleOf(const TerminalLook& look, std::uint8_t foreground, std::uint8_t background);

}  // namespace vornak
