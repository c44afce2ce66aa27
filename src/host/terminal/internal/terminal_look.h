// How the PC screen is shown on the terminal we run on: how many colours it
// is drawn in and which characters it may be sent. Chosen from what the
// terminal database says and from the locale, so that every terminal that can
// place its cursor gets the best picture it can show instead of a refusal.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vornak {

// What the terminal database and the locale say about the terminal.
struct TerminalDescription {
  std::string name;              // $TERM
  int colours = -1;              // terminfo `colors`; -1 when the terminal has none
  bool addressesCursor = false;  // terminfo `cup`: the cursor can be put on any cell
  bool utf8 = false;             // the locale's character set is UTF-8
};

enum class ColourDepth {
  kNone,     // no colours: the screens as text, light backgrounds in reverse video
  kEight,    // 8 colours: bright foregrounds through bold, bright backgrounds dimmed
  kSixteen,  // the terminal's 16 colours, as they are
  k256,      // the PC's own colours, the nearest of the fixed 256-colour palette
  kDirect,   // the PC's own colours as exact red, green and blue
};

enum class GlyphSet {
  kUnicode,  // every glyph as its Unicode character, blocks at quarter-cell resolution
  // UTF-8 within the PC's own character set, which is what the Linux
  // console's fonts hold: blocks at half-cell resolution, dotted lines as
  // colons.
  kPcCharacters,
  kAscii,  // 7-bit ASCII only: lines from the alternate character set, blocks as coloured cells
};

struct TerminalLook {
  ColourDepth colours = ColourDepth::kSixteen;
  // The Linux console shows the blink attribute on a coloured cell as a
  // bright background, so there the 8 colours reach all 16 backgrounds.
  bool brightBackgroundThroughBlink = false;
  GlyphSet glyphs = GlyphSet::kUnicode;
  bool operator==(const TerminalLook&) const = default;
};

// Terminfo's `colors` of a direct-colour terminal, whose colour numbers are
// 0xRRGGBB values.
inline constexpr int kDirectColours = 1 << 24;

// The look for `terminal`, or nothing, with a one-line `refusal` that says
// what would work, when the terminal cannot place its cursor.
std::optional<TerminalLook> ChooseTerminalLook(const TerminalDescription& terminal, std::string& refusal);

// Whether a locale name (the value of LC_ALL, LC_CTYPE or LANG) asks for
// UTF-8, as in "en_GB.UTF-8" or "C.utf8": for a locale that is asked for but
// not installed, so that the terminal still gets the characters it expects.
bool LocaleNameIsUtf8(std::string_view name);

}  // namespace vornak
