// A graphics-mode text cell drawn with one character: the cell's 8x8 pixels
// become a 2x2 grid of quadrants, each 4x4 pixels, shown by one of the
// Unicode quadrant block characters in two colours; the dotted dividers of
// the course strip show as a dashed line.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace vornak {

inline constexpr int kCellPixels = 8;

// The displayed colours (0 to 15) of one cell's pixels, row by row.
using CellPixels = std::array<std::uint8_t, kCellPixels * kCellPixels>;

// A dashed vertical line (two dashes), for a dotted line one pixel wide.
inline constexpr char32_t kDashedLineGlyph = U'\u254E';

struct QuadrantBlock {
  char32_t glyph = U' ';        // a space, a quadrant block or the dashed line; one colour is a space
  std::uint8_t foreground = 0;  // colour of the quadrants the glyph covers
  std::uint8_t background = 0;  // colour of the rest
  bool operator==(const QuadrantBlock&) const = default;
};

// The block that shows `pixels` best in two colours: the cell's most common
// colour is the background, the second most common the foreground (equal
// counts: the lower colour number first). A quadrant shows the foreground
// when at least 2 of its 16 pixels are off the background, so that a
// one-pixel dotted line and the rower's thin limbs still show. A cell of one
// colour is a space on that colour. A cell of two colours whose second one
// lies in a single pixel column, broken by gaps (a dotted line, or its last
// dash), shows as the dashed line in that colour.
QuadrantBlock ChooseQuadrantBlock(const CellPixels& pixels);

// The quadrant block character for `mask`: bit 0 top left, bit 1 top right,
// bit 2 bottom left, bit 3 bottom right.
char32_t QuadrantGlyph(unsigned mask);

// The mask of the quadrant block character `glyph` (a space is 0), or
// nothing when it is none.
std::optional<unsigned> QuadrantMaskOf(char32_t glyph);

}  // namespace vornak
