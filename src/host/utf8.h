// UTF-8 read strictly, one character at a time: the one decoder for every
// text the program takes in (the window's typed text, the simulator's
// scripts, the workout log's names, the console fonts' unicode tables). The
// encoder is AppendUtf8 in host/cp437.h.
//
// Strict: a character is taken only in its shortest form, never a surrogate
// (U+D800 to U+DFFF) and never beyond U+10FFFF. What is not a character is
// one malformed sequence as long as the bytes that could still have begun a
// character (a first byte and the continuation bytes that fit it), and at
// least one byte: a stray continuation byte, a byte that never begins a
// character (C0, C1, F5 to FF), a sequence cut short by a byte that does not
// fit it or by the end. So the byte after a malformed sequence is read anew,
// and a character that follows one is never lost.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace vornak {

struct Utf8Step {
  bool valid = false;      // a character (false: a malformed sequence)
  char32_t character = 0;  // when valid
  std::size_t length = 0;  // the bytes it takes, valid or not: 1 to 4, 0 only for no bytes
};

// The character or malformed sequence at the start of `bytes`.
Utf8Step DecodeUtf8(std::span<const std::uint8_t> bytes);
Utf8Step DecodeUtf8(std::string_view bytes);

}  // namespace vornak
