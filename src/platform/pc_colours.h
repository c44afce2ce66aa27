// The sixteen colour numbers of the PC palette, by name. The text console,
// the graphics screen and every screen of the program speak of colours by
// these numbers; the hosts show them (host/pc_palette.h).
#pragma once

#include <cstdint>

namespace vornak::pc_colour {

inline constexpr std::int16_t kBlack = 0;
inline constexpr std::int16_t kBlue = 1;
inline constexpr std::int16_t kGreen = 2;
inline constexpr std::int16_t kCyan = 3;
inline constexpr std::int16_t kRed = 4;
inline constexpr std::int16_t kMagenta = 5;
inline constexpr std::int16_t kBrown = 6;
inline constexpr std::int16_t kWhite = 7;
inline constexpr std::int16_t kGrey = 8;
inline constexpr std::int16_t kLightBlue = 9;
inline constexpr std::int16_t kLightGreen = 10;
inline constexpr std::int16_t kLightCyan = 11;
inline constexpr std::int16_t kLightRed = 12;
inline constexpr std::int16_t kLightMagenta = 13;
inline constexpr std::int16_t kYellow = 14;
inline constexpr std::int16_t kBrightWhite = 15;

}  // namespace vornak::pc_colour
