// The conversions between the program's 16-bit integers and its reals. Every
// real-to-integer step of the program goes through RoundToInteger, so one rule
// (nearest, an exact half to the even neighbour) holds everywhere.
#pragma once

#include <cstdint>
#include <optional>

namespace vornak {

// A 16-bit integer as a single-precision real; every such integer is exact.
float IntegerToReal(std::int16_t value);

// The whole number nearest to `value`, an exact half going to the even
// neighbour (0.5 -> 0, 1.5 -> 2, -2.5 -> -2), or nothing when that whole number
// lies outside -32768..32767 or `value` is not a number or infinite.
std::optional<std::int16_t> RoundToInteger16(double value);

// RoundToInteger16, ending the program with "Overflow" when there is no result.
std::int16_t RoundToInteger(double value);

// The largest whole number not above `value` (-0.5 -> -1).
double FloorReal(double value);

// The value of `c` as a digit of `base` (8 or 16; letters in either case),
// if it is one.
std::optional<unsigned> BasedDigit(unsigned char c, unsigned base);

}  // namespace vornak
