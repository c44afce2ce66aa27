// The video memory as the window's texture: 640 x 400 pixels of XRGB8888
// (0x00RRGGBB), whichever mode is on. The text mode fills it as it is; the
// graphics mode's 640 x 200 pixels are shown with every row doubled, so both
// modes fill the same picture.
#pragma once

#include <cstdint>

#include "host/frame_render.h"
#include "host/video_memory.h"

namespace vornak {

// The XRGB8888 value of a PC colour number (0 to 15) in the PC palette.
std::uint32_t XrgbOf(std::uint8_t colour);

// Writes `frame` (640 wide; 400 rows, or 200 rows shown twice each) into
// `pixels`: kPictureHeight rows of kPictureWidth XRGB8888 values, each row
// starting `pitchBytes` after the one before (as SDL_LockTexture hands out).
// A frame of another size leaves `pixels` untouched and returns false.
bool FillPicture(const IndexedImage& frame, void* pixels, int pitchBytes);

}  // namespace vornak
