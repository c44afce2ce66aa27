#include "host/terminal/internal/terminal_colours.h"

#include <gtest/gtest.h>

#include <array>

#define NCURSES_NOMACROS
#include <curses.h>

namespace vornak {
namespace {

TEST(TerminalColours, PcColourNumbersBecomeTerminalColours) {
  constexpr std::array<int, 16> kExpected = {
      COLOR_BLACK,     COLOR_BLUE,        COLOR_GREEN,      COLOR_CYAN,
      COLOR_RED,       COLOR_MAGENTA,     COLOR_YELLOW,     COLOR_WHITE,  // brown is the terminal's dim yellow
      8 + COLOR_BLACK, 8 + COLOR_BLUE,    8 + COLOR_GREEN,  8 + COLOR_CYAN,
      8 + COLOR_RED,   8 + COLOR_MAGENTA, 8 + COLOR_YELLOW, 8 + COLOR_WHITE,
  };
  for (int pc = 0; pc < kPcColours; ++pc) {
    EXPECT_EQ(TerminalColourOf(static_cast<std::uint8_t>(pc)), kExpected[static_cast<std::size_t>(pc)]) << pc;
  }
}

// The nearest fixed entries of the 256-colour palette (cube levels 0, 95,
// 135, 175, 215, 255; greys 8 to 238): the PC's 0xAA is 175, its 0x55 is 95,
// and its two greys land on the grey ramp.
TEST(TerminalColours, ThePcsOwnColoursInTheFixedPalettes) {
  struct Case {
    int pc, nearest256, direct;
    bool light;
  };
  const Case cases[] = {
      {0, 16, 0x000008, false},  {1, 19, 0x0000AA, false},  {2, 34, 0x00AA00, true},   {3, 37, 0x00AAAA, true},
      {4, 124, 0xAA0000, false}, {5, 127, 0xAA00AA, false}, {6, 130, 0xAA5500, true},  {7, 248, 0xAAAAAA, true},
      {8, 240, 0x555555, false}, {9, 63, 0x5555FF, true},   {10, 83, 0x55FF55, true},  {11, 87, 0x55FFFF, true},
      {12, 203, 0xFF5555, true}, {13, 207, 0xFF55FF, true}, {14, 227, 0xFFFF55, true}, {15, 231, 0xFFFFFF, true},
  };
  for (const Case& c : cases) {
    const auto pc = static_cast<std::uint8_t>(c.pc);
    EXPECT_EQ(Nearest256Colour(pc), c.nearest256) << c.pc;
    EXPECT_EQ(DirectColourOf(pc), c.direct) << c.pc;
    EXPECT_EQ(IsLightColour(pc), c.light) << c.pc;
  }
}

}  // namespace
}  // namespace vornak
