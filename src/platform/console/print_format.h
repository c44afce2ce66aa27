// The fixed formats in which the console prints numbers, and the small text
// builders the screens use for layout. Texts are strings of single-byte codes.
#pragma once

#include <cstdint>
#include <string>

namespace vornak {

// A sign place (a space for 0 and above, "-" below), the digits without
// leading zeros and one trailing space: 25 -> " 25 ", -3 -> "-3 ".
std::string FormatInteger(std::int16_t value);

// FormatInteger without the trailing space: 3 -> " 3", -3 -> "-3".
std::string IntegerToText(std::int16_t value);

// A single-precision real in the print format: the sign place, the exact value
// rounded to 7 significant digits (a dropped half rounds up), trailing zeros
// removed, in plain notation when it stays within 7 digit places of the point
// and in scientific notation otherwise, then one trailing space:
// 0.5 -> " .5 ", 12345678 -> " 1.234568E+07 ", 0.00000001 -> " 1E-08 ".
// Negative zero is not below zero and prints as " 0 ". Infinities and NaN,
// which the program never produces, print as " INF ", "-INF " and " NAN ".
std::string FormatReal(float value);

// `count` spaces; a negative count ends the program with
// "Illegal function call".
std::string Spaces(std::int16_t count);

// `text` preceded by floor((width - length) / 2) spaces, so that it stands in
// the middle of a line of `width` columns. A text longer than the width ends
// the program with "Illegal function call" (a negative count of spaces).
std::string CenterText(std::string text, double width);

}  // namespace vornak
