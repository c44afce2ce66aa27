// The checks and conversions of a tone request's two arguments.
#pragma once

#include <cstdint>

namespace vornak {

// Service periods a tone of `length` tone ticks lasts, for a length that is
// neither negative nor zero (the caller handles those). The length rounded to
// a whole number (a tie to even) above 65535 ends the program with "Illegal
// function call", as does a length that is not a number. Otherwise
// n = length x 22 rounded the same way, at most 65535, and the tone lasts
// n + floor(n / 2) periods, at most 65535; 0 means the request does nothing.
std::uint16_t TonePeriods(double length);

// The timer divisor of `frequency` in Hz: floor(1193180 / frequency) for 37
// to 32767, 18 for 0. Any other frequency ends the program with "Illegal
// function call".
std::uint16_t ToneDivisor(std::int16_t frequency);

}  // namespace vornak
