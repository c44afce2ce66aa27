// One picture of the rower as the image blit reads it: 500 words holding an
// image block (a width word, a height word, then per pixel row four plane
// rows of ceil(width / 8) bytes each, planes of value 1, 2, 4 and 8 in that
// order, the leftmost pixel in the top bit, no gaps).
//
// Byte order: the words are the PC's memory, low byte first. Byte 2k of the
// block is the low byte of word k (counted from 0) and byte 2k + 1 its high
// byte, so a word reads back as low + 256 x high in two's complement.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vornak {

inline constexpr std::size_t kRowerImageWords = 500;
inline constexpr std::size_t kRowerImageBytes = 2 * kRowerImageWords;

using RowerImage = std::array<std::int16_t, kRowerImageWords>;

// Byte `offset` (below kRowerImageBytes) of the block held in `image`.
constexpr std::uint8_t ImageBlockByte(const RowerImage& image, std::size_t offset) {
  const auto word = static_cast<std::uint16_t>(image[offset / 2]);
  return static_cast<std::uint8_t>(offset % 2 == 0 ? word & 0xFFu : word >> 8);
}

// Sets byte `offset` (below kRowerImageBytes) of the block held in `image`.
constexpr void SetImageBlockByte(RowerImage& image, std::size_t offset, std::uint8_t value) {
  const unsigned word = static_cast<std::uint16_t>(image[offset / 2]);
  const unsigned byte = value;
  const unsigned updated = offset % 2 == 0 ? (word & 0xFF00u) | byte : (word & 0x00FFu) | (byte << 8);
  image[offset / 2] = static_cast<std::int16_t>(static_cast<std::uint16_t>(updated));
}

}  // namespace vornak
