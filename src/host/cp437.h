// The PC's character set (code page 437) and Unicode. Hosts that show text as
// text (the terminal, the simulator's screen dump) draw every cell through
// this table, so no byte from the program ever reaches a terminal raw.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vornak {

// The character that the PC's glyph for `code` shows. Code 0 is the blank
// glyph and maps to a space; codes 1 to 31 and 127 are the PC's symbols.
char32_t Cp437ToUnicode(std::uint8_t code);

// The single-byte code whose glyph shows `character`, if the PC has one.
// Plain ASCII maps to itself; control characters have no glyph here.
std::optional<std::uint8_t> UnicodeToCp437(char32_t character);

// UTF-8 of one character, appended to `out`.
void AppendUtf8(std::string& out, char32_t character);

}  // namespace vornak
