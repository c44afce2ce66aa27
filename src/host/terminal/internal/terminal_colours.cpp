#include "host/terminal/internal/terminal_colours.h"

#include <array>

#include "host/pc_palette.h"

namespace vornak {
namespace {

constexpr int kBright = 8;

const Rgb& RgbOf(std::uint8_t pcColour) { return kPcPalette[pcColour & 15u]; }

int SquaredDistance(const Rgb& a, const Rgb& b) {
  const int dr = a.r - b.r;
  const int dg = a.g - b.g;
  const int db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

// The 256-colour palette's fixed part: a 6 x 6 x 6 cube from entry 16 and
// 24 greys from entry 232.
constexpr std::array<std::uint8_t, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};
constexpr int kCubeStart = 16;
constexpr int kGreyStart = 232;
constexpr int kGreys = 24;

Rgb PaletteEntry(int index) {
  if (index >= kGreyStart) {
    const auto level = static_cast<std::uint8_t>(8 + 10 * (index - kGreyStart));
    return {level, level, level};
  }
  const int cube = index - kCubeStart;
  return {kCubeLevels[static_cast<std::size_t>(cube / 36)], kCubeLevels[static_cast<std::size_t>(cube / 6 % 6)],
          kCubeLevels[static_cast<std::size_t>(cube % 6)]};
}

// Direct-colour numbers below this are the terminal's theme colours.
constexpr int kFirstExactDirectColour = 8;

}  // namespace

int TerminalColourOf(std::uint8_t pcColour) {
  // PC: black, blue, green, cyan, red, magenta, brown, white.
  // Terminal: black 0, red 1, green 2, yellow (brown) 3, blue 4, magenta 5, cyan 6, white 7.
  static constexpr std::array<int, 8> kDim = {0, 4, 2, 6, 1, 5, 3, 7};
  const int colour = pcColour & 15;
  return kDim[static_cast<std::size_t>(colour & 7)] + (colour & kBright);
}

int Nearest256Colour(std::uint8_t pcColour) {
  // Worked out once: every cell of every frame asks.
  static const std::array<int, kPcColours> kNearest = [] {
    std::array<int, kPcColours> nearest{};
    for (std::size_t pc = 0; pc < nearest.size(); ++pc) {
      const Rgb& wanted = kPcPalette[pc];
      int best = kCubeStart;
      for (int index = kCubeStart; index < kGreyStart + kGreys; ++index) {
        if (SquaredDistance(PaletteEntry(index), wanted) < SquaredDistance(PaletteEntry(best), wanted)) best = index;
      }
      nearest[pc] = best;
    }
    return nearest;
  }();
  return kNearest[pcColour & 15u];
}

int DirectColourOf(std::uint8_t pcColour) {
  const Rgb& rgb = RgbOf(pcColour);
  const int value = rgb.r << 16 | rgb.g << 8 | rgb.b;
  return value < kFirstExactDirectColour ? kFirstExactDirectColour : value;
}

bool IsLightColour(std::uint8_t pcColour) {
  // Luminance weighted as the eye sees it, on 0 to 255: brown (95) and the
  // greens count as light, grey (85), magenta and the reds and blues as dark.
  const Rgb& rgb = RgbOf(pcColour);
  const int luminance = (2 * rgb.r + 5 * rgb.g + rgb.b) / 8;
  return luminance >= 90;
}

CellStyle StyleOf(const TerminalLook& look, std::uint8_t foreground, std::uint8_t background) {
  foreground &= 15u;
  background &= 15u;
  CellStyle style;
  switch (look.colours) {
    case ColourDepth::kDirect:
      style.foreground = DirectColourOf(foreground);
      style.background = DirectColourOf(background);
      break;
    case ColourDepth::k256:
      style.foreground = Nearest256Colour(foreground);
      style.background = Nearest256Colour(background);
      break;
    case ColourDepth::kSixteen:
      style.foreground = TerminalColourOf(foreground);
      style.background = TerminalColourOf(background);
      break;
    case ColourDepth::kEight:
      style.foreground = TerminalColourOf(foreground) & 7;
      style.background = TerminalColourOf(background) & 7;
      style.bold = foreground >= kBright;
      style.blink = look.brightBackgroundThroughBlink && background >= kBright;
      break;
    case ColourDepth::kNone:
      style.bold = foreground >= kBright;
      style.reverse = IsLightColour(background);
      break;
  }
  return style;
}

}  // namespace vornak
