/*
 * Reads and writes pictures packed as four bit planes per pixel row inside 16-bit words.
 * PlaneRowStart and PixelBit turn a pixel into a byte offset and a mask, and ImageByte and SetByte
 * reach that byte within its word. The width in the header fixes the row stride, so SetImageSize
 * must run before SetImagePixel, and a block should pass IsWholeImageBlock before ImagePixel reads
 * it.
 */
#include "platform/graphics/image_block.h"

namespace vornak {
namespace {

constexpr std::size_t kImageHeaderBytes = 4;
constexpr int kImagePlanes = 4;

// Bytes of one plane row: ceil(width / 8).
std::size_t PlaneRowBytes(int width) { return (static_cast<std::size_t>(width) + 7) / 8; }

// Byte `offset` of the block's memory; needs offset < 2 x block.size().
std::uint8_t ImageByte(ImageBlock block, std::size_t offset) {
  // For the word 0x1234, an even offset gives 0x34 and the odd one after it 0x12.
  const auto word = static_cast<std::uint16_t>(block[offset / 2]);
  return static_cast<std::uint8_t>(offset % 2 == 0 ? word & 0xFFu : word >> 8);
}

// Where the plane row `plane` of pixel row `row` starts.
std::size_t PlaneRowStart(int width, int row, int plane) {
  const std::size_t rowBytes = PlaneRowBytes(width);
  // At width 10 a plane row takes 2 bytes, so row 1, plane 2 starts at 4 + (1 x 4 + 2) x 2 = 16.
  return kImageHeaderBytes +
         (static_cast<std::size_t>(row) * kImagePlanes + static_cast<std::size_t>(plane)) * rowBytes;
}

// Column 0 gives 0x80 and column 7 gives 0x01; column 8 gives 0x80 again, in the next byte.
std::uint8_t PixelBit(int column) { return static_cast<std::uint8_t>(0x80u >> (column % 8)); }

void SetByte(std::span<std::int16_t> block, std::size_t offset, std::uint8_t value) {
  const auto word = static_cast<std::uint16_t>(block[offset / 2]);
  // The other half of the word is kept, as it holds a neighbouring byte: 0xAB written at an odd
  // offset turns 0x1234 into 0xAB34.
  const auto updated = static_cast<std::uint16_t>(
      offset % 2 == 0 ? (word & 0xFF00u) | value : (word & 0x00FFu) | (static_cast<unsigned>(value) << 8));
  block[offset / 2] = static_cast<std::int16_t>(updated);
}

}  // namespace

std::size_t ImageBlockBytes(int width, int height) {
  return kImageHeaderBytes + static_cast<std::size_t>(height) * kImagePlanes * PlaneRowBytes(width);
}

// Going through the unsigned type keeps widths above 32767 positive, although their word is
// negative.
int ImageWidth(ImageBlock block) { return static_cast<std::uint16_t>(block[0]); }

int ImageHeight(ImageBlock block) { return static_cast<std::uint16_t>(block[1]); }

bool IsWholeImageBlock(ImageBlock block) {
  // This test comes first because ImageWidth and ImageHeight read words 0 and 1 unchecked.
  if (block.size() * 2 < kImageHeaderBytes) return false;
  const int width = ImageWidth(block);
  const int height = ImageHeight(block);
  return width > 0 && height > 0 && ImageBlockBytes(width, height) <= block.size() * 2;
}

std::uint8_t ImagePixel(ImageBlock block, int row, int column) {
  const int width = ImageWidth(block);
  const auto byteInRow = static_cast<std::size_t>(column / 8);
  unsigned value = 0;
  for (int plane = 0; plane < kImagePlanes; ++plane) {
    // Plane n supplies bit n of the value, so a pixel set in planes 0 and 2 reads as 5. Row and
    // column are not checked against the size.
    if ((ImageByte(block, PlaneRowStart(width, row, plane) + byteInRow) & PixelBit(column)) != 0) value |= 1u << plane;
  }
  return static_cast<std::uint8_t>(value);
}

void SetImageSize(std::span<std::int16_t> block, int width, int height) {
  block[0] = static_cast<std::int16_t>(static_cast<std::uint16_t>(width));
  block[1] = static_cast<std::int16_t>(static_cast<std::uint16_t>(height));
}

void SetImagePixel(std::span<std::int16_t> block, int row, int column, std::uint8_t value) {
  const int width = ImageWidth(block);
  const auto byteInRow = static_cast<std::size_t>(column / 8);
  // Clearing bits as well as setting them makes the old value irrelevant: 5 written over 10 leaves
  // 5, not 15. Bits of value above the fourth are ignored.
  for (int plane = 0; plane < kImagePlanes; ++plane) {
    const std::size_t offset = PlaneRowStart(width, row, plane) + byteInRow;
    std::uint8_t byte = ImageByte(block, offset);
    if (((value >> plane) & 1) != 0) {
      byte = static_cast<std::uint8_t>(byte | PixelBit(column));
    } else {
      byte = static_cast<std::uint8_t>(byte & ~PixelBit(column));
    }
    SetByte(block, offset, byte);
  }
}

}  // namespace vornak
