// The image block: the picture layout the blit reads, and its one codec (the
// picture maker writes its blocks with it, the tests read them back). A block
// is a run of 16-bit words held low byte first, read as the bytes of that
// memory (byte 2k is the low byte of word k, byte 2k + 1 its high byte):
//   bytes 0-1  w, the width in pixels (unsigned)
//   bytes 2-3  h, the height in pixel rows (unsigned)
//   then h pixel rows, top first; each is four plane rows of ceil(w / 8)
//   bytes, for the attribute bits of value 1, 2, 4 and 8 in that order; the
//   leftmost pixel is bit 7 of a plane row's first byte; bits past the width
//   are unused; nothing lies between rows.
// A pixel's value is the sum of the plane values whose bit is set for it. The
// rower pictures are blocks of 500 words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vornak {

using ImageBlock = std::span<const std::int16_t>;

// Bytes a block of this size takes, header included: 4 + h x 4 x ceil(w / 8).
std::size_t ImageBlockBytes(int width, int height);

int ImageWidth(ImageBlock block);   // needs at least one word
int ImageHeight(ImageBlock block);  // needs at least two words
// True when the block has a header, a width and height above 0, and all the
// pixel rows they ask for.
bool IsWholeImageBlock(ImageBlock block);
// The value, 0 to 15, of pixel `column` of pixel row `row` (both from 0) of a
// whole block.
std::uint8_t ImagePixel(ImageBlock block, int row, int column);

// For making blocks (the picture maker, tests): the header, and the four
// plane bits of one pixel. The block must be large enough for its header.
void SetImageSize(std::span<std::int16_t> block, int width, int height);
void SetImagePixel(std::span<std::int16_t> block, int row, int column, std::uint8_t value);

}  // namespace vornak
