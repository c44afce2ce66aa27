/*
 * Converts a picture between one value per pixel and a packed block: width and height, then for
 * each pixel row four bit rows, one per plane, with the leftmost pixel in the highest bit. Both
 * directions find their bits through PlaceOf, so a change to the layout there reaches both.
 */
#include "storage/image_block_pixels.h"

namespace vornak {
namespace {

constexpr int kPlanes = 4;
constexpr std::size_t kHeaderBytes = 4;

std::size_t RowBytes(int width) { return static_cast<std::size_t>((width + 7) / 8); }

// Where plane `plane` of pixel (x, y) lives: the byte and its bit mask.
struct BitPlace {
  std::size_t offset;
  std::uint8_t mask;
};

// For width 10, pixel (9, 1), plane 2: a bit row takes 2 bytes and this one starts at 4 + (1 * 4 +
// 2) * 2 = 16, so the byte is 17 and the mask 0x40.
BitPlace PlaceOf(int width, int x, int y, int plane) {
  const std::size_t row_bytes = RowBytes(width);
  const std::size_t row_start = kHeaderBytes + static_cast<std::size_t>(y * kPlanes + plane) * row_bytes;
  return BitPlace{row_start + static_cast<std::size_t>(x / 8), static_cast<std::uint8_t>(0x80u >> (x % 8))};
}

}  // namespace

RowerImage EncodeImageBlock(const PixelPicture& picture) {
  RowerImage block{};
  block[0] = static_cast<std::int16_t>(picture.width);
  block[1] = static_cast<std::int16_t>(picture.height);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      for (int plane = 0; plane < kPlanes; ++plane) {
        // The block starts all zero, so only set bits need writing: value 5 sets planes 0 and 2.
        if ((picture.At(x, y) >> plane & 1) == 0) continue;
        const BitPlace place = PlaceOf(picture.width, x, y, plane);
        SetImageBlockByte(block, place.offset,
                          static_cast<std::uint8_t>(ImageBlockByte(block, place.offset) | place.mask));
      }
    }
  }
  return block;
}

PixelPicture DecodeImageBlock(const RowerImage& block) {
  PixelPicture picture;
  picture.width = static_cast<std::uint16_t>(block[0]);
  picture.height = static_cast<std::uint16_t>(block[1]);
  // Must come before the allocation and the loops, since the header may claim more pixels than the
  // block holds.
  if (ImageBlockSize(picture.width, picture.height) > kRowerImageBytes) return PixelPicture{};
  picture.values.assign(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height), 0);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      std::uint8_t value = 0;
      for (int plane = 0; plane < kPlanes; ++plane) {
        const BitPlace place = PlaceOf(picture.width, x, y, plane);
        if ((ImageBlockByte(block, place.offset) & place.mask) != 0)
          value = static_cast<std::uint8_t>(value | 1 << plane);
      }
      picture.values[static_cast<std::size_t>(y * picture.width + x)] = value;
    }
  }
  return picture;
}

}  // namespace vornak
