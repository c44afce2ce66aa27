// Turning a typed line into the value that InputText or InputInteger returns.
// Both take any byte string; a line that cannot be converted is a bad entry,
// which the line input answers with "Redo from start".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vornak {

// The text of a typed line, or nothing for a bad entry. Leading spaces are
// skipped. A text opening with a double quote runs to the next double quote or
// the end of the line, kept exactly; only spaces may follow the closing quote.
// Otherwise the text runs to the first comma or the end of the line, without
// trailing spaces. Anything left after the text (a comma included) is a bad
// entry. Only code 32 counts as a space.
std::optional<std::string> ConvertTextEntry(std::string_view line);

struct IntegerEntry {
  bool ok = false;
  std::int16_t value = 0;
  // For a bad entry: empty, message::kOverflow or message::kTypeMismatch.
  std::string_view failure;
};

// The 16-bit integer of a typed line.
//
// Accepted: leading spaces; a decimal number (an optional sign, digits with at
// most one point, an optional exponent of E or D in either case with an
// optional sign and digits), spaces anywhere inside it ignored; or &H and hex
// digits, &O or & alone and octal digits, nothing between & and the digits
// ignored. Then, after optional spaces, one type character % & ! or #, then
// only spaces. A line without digits gives 0. A fraction is rounded to the
// nearest whole number, a half to the even one.
//
// Decisions on the cases the rules leave open:
// - No sign before & (a "-&H1" is a lone sign followed by leftovers: bad).
// - An exponent needs a mantissa digit before it ("E5", ".E5" are bad); an
//   exponent letter without digits is the exponent 0 ("1E" and "1E-" are 1)
//   but still counts as an exponent for % and &.
// - A lone point still counts as a point for % and & (".%" is a type mismatch).
// - Order of checks: the syntax first (a bad entry without a message), then
//   the rules of every written number (platform/sound/written_number.h): the
//   type character ("Type mismatch"), then the value ("Overflow"), at the
//   precision the number asks for.
IntegerEntry ConvertIntegerEntry(std::string_view line);

}  // namespace vornak
