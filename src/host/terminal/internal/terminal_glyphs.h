// The PC's glyphs on a terminal that takes 7-bit ASCII only (a locale other
// than UTF-8): box and line characters from the terminal's alternate
// character set, everything else as the nearest ASCII character. Nothing
// above 127 is ever sent to such a terminal.
#pragma once

namespace vornak {

struct AsciiGlyph {
  // The alternate character set's letter for the glyph (terminfo `acsc`
  // order: 'q' horizontal line, 'l' upper left corner, ...), or 0 for none.
  char alternate = 0;
  // What is sent when there is no alternate letter, or the terminal has no
  // such character: printable 7-bit ASCII.
  char ascii = '?';
  bool operator==(const AsciiGlyph&) const = default;
};

// `glyph` (a character of the PC's set as Unicode, a quadrant block or the
// dashed line of the course strip) for a 7-bit terminal. ASCII stays itself;
// a character with no likeness becomes '?'.
AsciiGlyph AsciiGlyphOf(char32_t glyph);

}  // namespace vornak
