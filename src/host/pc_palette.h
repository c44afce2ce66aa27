// The display colours of the PC's 16 colour numbers (the RGBI palette, with
// colour 6 shown as brown rather than dark yellow).
#pragma once

#include <array>
#include <cstdint>

namespace vornak {

struct Rgb {
  std::uint8_t r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

extern const std::array<Rgb, 16> kPcPalette;

}  // namespace vornak
