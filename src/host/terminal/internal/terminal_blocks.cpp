#include "host/terminal/internal/terminal_blocks.h"

#include <algorithm>

namespace vornak {
namespace {

struct TwoColours {
  std::uint8_t most = 0;
  std::uint8_t second = 0;
  bool single = true;    // the cell has one colour only
  bool onlyTwo = false;  // the cell has no third colour
  int secondCount = 0;   // pixels of the second colour
};

TwoColours MostCommonColours(const CellPixels& pixels) {
  std::array<int, 16> counts{};
  for (const std::uint8_t colour : pixels) ++counts[colour & 15u];
  // Strictly greater: on equal counts the lower colour number comes first.
  std::size_t most = 0;
  for (std::size_t colour = 1; colour < counts.size(); ++colour) {
    if (counts[colour] > counts[most]) most = colour;
  }
  std::size_t second = most;
  for (std::size_t colour = 0; colour < counts.size(); ++colour) {
    if (colour == most || counts[colour] == 0) continue;
    if (second == most || counts[colour] > counts[second]) second = colour;
  }
  const int used = static_cast<int>(std::count_if(counts.begin(), counts.end(), [](int count) { return count > 0; }));
  return {static_cast<std::uint8_t>(most), static_cast<std::uint8_t>(second), second == most, used == 2,
          counts[second]};
}

// A quadrant with this many pixels off the background shows the foreground:
// one pixel in eight, so that thin lines and small figures stay visible.
constexpr int kQuadrantThreshold = 2;

// Whether the quadrant at (qx, qy) shows the foreground rather than `background`.
bool QuadrantIsForeground(const CellPixels& pixels, int qx, int qy, std::uint8_t background) {
  constexpr int kHalf = kCellPixels / 2;
  int drawn = 0;
  for (int y = qy * kHalf; y < (qy + 1) * kHalf; ++y) {
    for (int x = qx * kHalf; x < (qx + 1) * kHalf; ++x) {
      const auto colour = static_cast<std::uint8_t>(pixels[static_cast<std::size_t>(y * kCellPixels + x)] & 15u);
      if (colour != background) ++drawn;
    }
  }
  return drawn >= kQuadrantThreshold;
}

// Whether the pixels of `line` all stand in one pixel column that they do not
// fill: a dotted vertical line, or one dash of it.
bool IsBrokenVerticalLine(const CellPixels& pixels, std::uint8_t line) {
  std::optional<int> column;
  int rows = 0;
  for (int y = 0; y < kCellPixels; ++y) {
    for (int x = 0; x < kCellPixels; ++x) {
      if ((pixels[static_cast<std::size_t>(y * kCellPixels + x)] & 15u) != line) continue;
      if (column && *column != x) return false;
      column = x;
      ++rows;
    }
  }
  return rows < kCellPixels;
}

}  // namespace

std::optional<unsigned> QuadrantMaskOf(char32_t glyph) {
  for (unsigned mask = 0; mask < 16; ++mask) {
    if (QuadrantGlyph(mask) == glyph) return mask;
  }
  return std::nullopt;
}

char32_t QuadrantGlyph(unsigned mask) {
  static constexpr std::array<char32_t, 16> kGlyphs = {
      U' ',      U'\u2598', U'\u259D', U'\u2580', U'\u2596', U'\u258C', U'\u259E', U'\u259B',
      U'\u2597', U'\u259A', U'\u2590', U'\u259C', U'\u2584', U'\u2599', U'\u259F', U'\u2588',
  };
  return kGlyphs[mask & 15u];
}

QuadrantBlock ChooseQuadrantBlock(const CellPixels& pixels) {
  const TwoColours colours = MostCommonColours(pixels);
  if (colours.single) return {U' ', colours.most, colours.most};
  if (colours.onlyTwo && colours.secondCount >= kQuadrantThreshold && IsBrokenVerticalLine(pixels, colours.second)) {
    return {kDashedLineGlyph, colours.second, colours.most};
  }
  unsigned mask = 0;
  for (int qy = 0; qy < 2; ++qy) {
    for (int qx = 0; qx < 2; ++qx) {
      if (QuadrantIsForeground(pixels, qx, qy, colours.most)) mask |= 1u << (qy * 2 + qx);
    }
  }
  // Every quadrant in the second colour: the cell shows that colour alone.
  if (mask == 15u) return {U' ', colours.second, colours.second};
  if (mask == 0u) return {U' ', colours.most, colours.most};
  return {QuadrantGlyph(mask), colours.second, colours.most};
}

}  // namespace vornak
