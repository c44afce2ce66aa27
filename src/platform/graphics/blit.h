// The exclusive-or image blit, by which the rower is drawn and taken away:
// blitting the same block twice at the same point restores the screen.
#pragma once

#include "platform/graphics/image_block.h"
#include "platform/pc.h"

namespace vornak {

// x and y, relative to the origin, are rounded to whole pixels (an exact half
// to the even neighbour, so 2.5 gives 2 and 3.5 gives 4; 16-bit integers pass
// unchanged) and mapped to the screen point (X, Y). Then for every pixel of
// the block, the screen pixel (X + i, Y + r) becomes its attribute
// exclusive-or the pixel's value; pixels of value 0 and everything outside the
// block's rectangle stay. The image is not clipped. Fails ("Illegal function
// call"), drawing nothing, in the text mode, for a negative X or Y, when the
// block's bottom-right pixel (X + w - 1, Y + h - 1) lies outside the viewport,
// or when the block is not whole (IsWholeImageBlock); a real coordinate
// beyond the 16-bit range ends it with "Overflow".
//
// Reals are taken in single precision: a double-precision position must be
// converted by the caller, as the workout does.
void BlitImage(Pc& pc, float x, float y, ImageBlock image);

}  // namespace vornak
