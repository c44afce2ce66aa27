#include "host/terminal/internal/terminal_cell.h"

#include <array>
#include <bit>
#include <optional>

#include "host/terminal/internal/terminal_blocks.h"
#include "host/terminal/internal/terminal_glyphs.h"

namespace vornak {
namespace {

constexpr int kHalfOfTheQuadrants = 2;

TerminalCell AsciiCell(const FrameCell& cell, const TerminalLook& look) {
  if (const std::optional<unsigned> mask = QuadrantMaskOf(cell.glyph)) {
    const std::uint8_t colour = std::popcount(*mask) >= kHalfOfTheQuadrants ? cell.foreground : cell.background;
    return {U' ', 0, StyleOf(look, colour, colour)};
  }
  const AsciiGlyph glyph = AsciiGlyphOf(cell.glyph);
  return {static_cast<char32_t>(glyph.ascii), glyph.alternate, StyleOf(look, cell.foreground, cell.background)};
}

// The PC's own block characters by the quadrants they cover, in the order
// that settles a tie: the most covered first, then the halves that keep a
// thin line or a corner visible, the empty cell last.
constexpr std::array<unsigned, 6> kPcBlockMasks = {15u, 3u, 12u, 5u, 10u, 0u};

char32_t NearestPcBlock(unsigned mask) {
  unsigned best = kPcBlockMasks[0];
  for (const unsigned candidate : kPcBlockMasks) {
    if (std::popcount(candidate ^ mask) < std::popcount(best ^ mask)) best = candidate;
  }
  return QuadrantGlyph(best);
}

char32_t PcCharacterOf(char32_t glyph) {
  if (glyph == kDashedLineGlyph) return U':';
  if (const std::optional<unsigned> mask = QuadrantMaskOf(glyph)) return NearestPcBlock(*mask);
  return glyph;
}

}  // namespace

TerminalCell TerminalCellOf(const FrameCell& cell, const TerminalLook& look) {
  if (cell.foreground == cell.background) return {U' ', 0, StyleOf(look, cell.foreground, cell.background)};
  if (look.glyphs == GlyphSet::kAscii) return AsciiCell(cell, look);
  const char32_t glyph = look.glyphs == GlyphSet::kPcCharacters ? PcCharacterOf(cell.glyph) : cell.glyph;
  return {glyph, 0, StyleOf(look, cell.foreground, cell.background)};
}

}  // namespace vornak
