// Pictures as plain pixel values and the rower image blocks that hold them
// (the layout of platform/graphics/image_block.h): the picture maker encodes
// its art with it, and the tests read pictures back with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "storage/rower_image.h"

namespace vornak {

// Pixel values 0 to 15, row-major, top row first.
struct PixelPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> values;  // width x height of them

  std::uint8_t At(int x, int y) const { return values[static_cast<std::size_t>(y * width + x)]; }
};

// The block of `picture`, which must fit: ImageBlockBytes of its size at most
// kRowerImageBytes. The words after the pixel data are 0.
RowerImage EncodeImageBlock(const PixelPicture& picture);

// The picture a block holds; an empty one (0 x 0) when its header asks for
// more than kRowerImageBytes.
PixelPicture DecodeImageBlock(const RowerImage& block);

}  // namespace vornak
