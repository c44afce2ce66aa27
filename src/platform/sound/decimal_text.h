// Reals to and from decimal text, the same on every standard library and in
// every locale: the shortest text that reads back as the same single, and a
// reader of plain decimal numbers rounded to the nearest real. (Older
// standard libraries lack the floating-point std::to_chars and
// std::from_chars; these give the very same results.)
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vornak {

// `value` (finite) written as std::to_chars(float) writes it without a
// format: the fewest significant digits that read back as `value`, the
// nearest to it of such texts, in fixed or exponent notation ("1e+10",
// "2.5e-07") whichever is shorter, fixed on a tie.
std::string ShortestSingleText(float value);

// A plain decimal number: an optional '-', digits with at most one point and
// at least one digit, and an optional exponent ('e' or 'E', an optional
// sign, digits). Nothing before or after it, no '+' in front, no hexadecimal,
// no "inf" or "nan". The real nearest to it (an exact half to the even
// neighbour), or nothing for other text, for a value beyond the largest
// finite real and for one that is not zero but rounds to zero.
std::optional<float> SingleFromText(std::string_view text);
std::optional<double> DoubleFromText(std::string_view text);

}  // namespace vornak
