/*
 * Reduces a composed frame cell to the character and style the terminal's look can show.
 */
#include "host/terminal/terminal_cell.h"

#include <bit>
#include <optional>

#include "host/terminal/terminal_blocks.h"
#include "host/terminal/terminal_glyphs.h"

namespace vornak {
namespace {

constexpr int kHalfOfTheQuadrants = 2;

TerminalCell AsciiCell(const FrameCell& cell, const TerminalLook& look) {
  if (const std::optional<unsigned> mask = QuadrantMaskOf(cell.glyph)) {
    // Two or more set quadrants give a solid foreground space, fewer a background one: mask 0b0011
    // counts 2 and takes the foreground.
    const std::uint8_t colour = std::popcount(*mask) >= kHalfOfTheQuadrants ? cell.foreground : cell.background;
    return {U' ', 0, StyleOf(look, colour, colour)};
  }
  const AsciiGlyph glyph = AsciiGlyphOf(cell.glyph);
  return {static_cast<char32_t>(glyph.ascii), glyph.alternate, StyleOf(look, cell.foreground, cell.background)};
}

}  // namespace

TerminalCell TerminalCellOf(const FrameCell& cell, const TerminalLook& look) {
  // Equal colours hide the glyph, so a space is sent whatever the glyph set.
  if (cell.foreground == cell.background) return {U' ', 0, StyleOf(look, cell.foreground, cell.background)};
  if (look.glyphs == GlyphSet::kAscii) return AsciiCell(cell, look);
  return {cell.glyph, 0, StyleOf(look, cell.foreground, cell.background)};
}

}  // namespace vornak
