/*
 * Converts a frame of colour numbers into 32-bit pixels, one row at a time. FillPicture checks the
 * frame's size before writing anything, then builds its colour table with XrgbOf.
 */
#include "host/window/internal/window_picture.h"

#include <array>
#include <cstring>

#include "host/pc_palette.h"
#include "host/picture_layout.h"

namespace vornak {
std::uint32_t XrgbOf(std::uint8_t colour) {
  const Rgb& shade = kPcPalette[colour & 0x0Fu];
  return (std::uint32_t{shade.r} << 16) | (std::uint32_t{shade.g} << 8) | std::uint32_t{shade.b};
}

bool FillPicture(const IndexedImage& frame, void* pixels, int pitchBytes) {
  if (frame.width != kPictureWidth || (frame.height != kPictureHeight && frame.height != kPictureHeight / 2)) {
    return false;
  }
  // The loops below trust the dimensions, so a shorter colour array would be read past its end.
  if (frame.colours.size() != static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height)) {
    return false;
  }
  std::array<std::uint32_t, 16> shades{};
  for (std::size_t i = 0; i < shades.size(); ++i) shades[i] = XrgbOf(static_cast<std::uint8_t>(i));
  // 400 rows give 1 copy, 200 rows give 2.
  const int repeat = kPictureHeight / frame.height;
  std::array<std::uint32_t, kPictureWidth> line{};
  auto* out = static_cast<std::uint8_t*>(pixels);
  const std::uint8_t* in = frame.colours.data();
  for (int y = 0; y < frame.height; ++y, in += kPictureWidth) {
    for (std::size_t x = 0; x < line.size(); ++x) line[x] = shades[in[x] & 0x0Fu];
    // Stepping by the pitch leaves any padding after a row untouched.
    for (int copy = 0; copy < repeat; ++copy, out += pitchBytes) std::memcpy(out, line.data(), sizeof line);
  }
  return true;
}

}  // namespace vornak
