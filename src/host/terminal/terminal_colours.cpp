#include "host/terminal/terminal_colours.h"

#include <array>

namespace vornak {

int TerminalColourOf(std::uint8_t pcColour) {
  // PC: black, blue, green, cyan, red, magenta, brown, white.
  // Terminal: black 0, red 1, green 2, yellow (brown) 3, blue 4, magenta 5, cyan 6, white 7.
  static constexpr std::array<int, 8> kDim = {0, 4, 2, 6, 1, 5, 3, 7};
  const int colour = pcColour & 15;
  return kDim[static_cast<std::size_t>(colour & 7)] + (colour & 8);
}

}  // namespace vornak
