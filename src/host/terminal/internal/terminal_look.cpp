/*
 * Chooses colours and glyphs for a terminal from its description alone. ChooseTerminalLook first
 * turns away a terminal that cannot place its cursor, then settles colour depth and glyph set
 * separately. LocaleNameIsUtf8 stands apart and judges only the spelling of a locale name.
 */
#include "host/terminal/internal/terminal_look.h"

#include <algorithm>
#include <cctype>

namespace vornak {
namespace {

ColourDepth DepthOf(int colours) {
  // Tested from the largest down, so a count in between takes the depth below it: 88 colours gives
  // kSixteen, and -1 falls through to kNone.
  if (colours >= kDirectColours) return ColourDepth::kDirect;
  if (colours >= 256) return ColourDepth::k256;
  if (colours >= 16) return ColourDepth::kSixteen;
  if (colours >= 8) return ColourDepth::kEight;
  // Fewer than 8 cannot show the PC's dark colours apart: text alone.
  return ColourDepth::kNone;
}

// The Linux console's own descriptions ("linux", "linux-basic", ...), not
// those of terminals that merely run on Linux.
bool IsLinuxConsole(const std::string& name) { return name == "linux" || name.rfind("linux-", 0) == 0; }

}  // namespace

std::optional<TerminalLook> ChooseTerminalLook(const TerminalDescription& terminal, std::string& refusal) {
  if (!terminal.addressesCursor) {
    refusal = "the terminal '" + terminal.name +
              "' cannot move its cursor to a place on the screen, which VORNAK MASTER needs; run it in a "
              "terminal window or on the Linux console (for example with TERM=xterm, TERM=linux or TERM=vt100)";
    return std::nullopt;
  }
  TerminalLook look;
  look.colours = DepthOf(terminal.colours);
  look.brightBackgroundThroughBlink = look.colours == ColourDepth::kEight && IsLinuxConsole(terminal.name);
  // The locale is tested before the name, so a Linux console without UTF-8 gets ASCII.
  if (!terminal.utf8) {
    look.glyphs = GlyphSet::kAscii;
  } else if (IsLinuxConsole(terminal.name)) {
    look.glyphs = GlyphSet::kPcCharacters;
  }
  return look;
}

bool LocaleNameIsUtf8(std::string_view name) {
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return false;
  // For "en_GB.UTF-8@euro" the dot is at 5 and the '@' at 11, leaving five characters, "UTF-8".
  // Without an '@' the length is huge and substr stops at the end.
  std::string codeset(name.substr(dot + 1, name.find('@', dot) - dot - 1));
  std::transform(codeset.begin(), codeset.end(), codeset.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return codeset == "utf-8" || codeset == "utf8";
}

}  // namespace vornak
