#include "host/terminal/terminal_colours.h"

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

}  // namespace
}  // namespace vornak
