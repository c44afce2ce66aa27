/*
 * Copies pixels between a PixelPicture and a rower image block, row by row, through the size and
 * pixel functions of image_block.h.
 */
#include "picture_art/pixel_picture.h"

#include "platform/graphics/image_block.h"

namespace vornak {

RowerImage EncodeImageBlock(const PixelPicture& picture) {
  RowerImage block{};
  SetImageSize(block, picture.width, picture.height);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) SetImagePixel(block, y, x, picture.At(x, y));
  }
  return block;
}

PixelPicture DecodeImageBlock(const RowerImage& block) {
  PixelPicture picture;
  picture.width = ImageWidth(block);
  picture.height = ImageHeight(block);
  // Tested before anything is reserved or read, so a size too large for a block never reaches the
  // loops.
  if (ImageBlockBytes(picture.width, picture.height) > kRowerImageBytes) return PixelPicture{};
  picture.values.reserve(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height));
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) picture.values.push_back(ImagePixel(block, y, x));
  }
  return picture;
}

}  // namespace vornak
