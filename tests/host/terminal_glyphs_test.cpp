#include "host/terminal/internal/terminal_glyphs.h"

#include <gtest/gtest.h>

#include "host/cp437.h"
#include "host/terminal/internal/terminal_blocks.h"

namespace vornak {
namespace {

bool IsPrintableAscii(char c) { return c >= ' ' && c <= '~'; }

// Whatever byte a profile holds, a 7-bit terminal gets 7-bit ASCII, and the
// alternate characters only from the letters of terminfo's `acsc`.
TEST(AsciiGlyphs, EveryPcCharacterBecomesPrintableAscii) {
  const std::string acscLetters = "lkmjtuvwqxna";
  for (int code = 0; code < 256; ++code) {
    const AsciiGlyph glyph = AsciiGlyphOf(Cp437ToUnicode(static_cast<std::uint8_t>(code)));
    EXPECT_TRUE(IsPrintableAscii(glyph.ascii)) << code;
    // Only the question marks themselves (0xA8 is the inverted one) may show as one.
    if (code != '?' && code != 0xA8) {
      EXPECT_NE(glyph.ascii, '?') << "no likeness for code " << code;
    }
    if (glyph.alternate != 0) {
      EXPECT_NE(acscLetters.find(glyph.alternate), std::string::npos) << code;
    }
  }
}

TEST(AsciiGlyphs, LinesFromTheAlternateSetTheRestByLikeness) {
  struct Case {
    char32_t glyph;
    AsciiGlyph expected;
  };
  const Case cases[] = {
      {U'A', {0, 'A'}},   {U'~', {0, '~'}},      {U' ', {0, ' '}},      {U'─', {'q', '-'}},
      {U'═', {'q', '='}}, {U'║', {'x', '|'}},    {U'╔', {'l', '+'}},    {U'╛', {'j', '+'}},
      {U'╟', {'t', '+'}}, {U'┼', {'n', '+'}},    {U'▒', {'a', '#'}},    {kDashedLineGlyph, {0, ':'}},
      {U'é', {0, 'e'}},   {U'Ñ', {0, 'N'}},      {U'ß', {0, 'B'}},      {U'°', {0, 'o'}},
      {U'→', {0, '>'}},   {U'\u00A0', {0, ' '}}, {U'\u4E2D', {0, '?'}},  // nothing a PC cell can hold
  };
  for (const Case& c : cases) EXPECT_EQ(AsciiGlyphOf(c.glyph), c.expected) << static_cast<unsigned>(c.glyph);
}

}  // namespace
}  // namespace vornak
