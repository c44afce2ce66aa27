// Turns the video memory into a picture of PC colour numbers, the one picture
// that every pixel host shows: the window scales it, the simulator saves it.
#pragma once

#include <cstdint>
#include <vector>

#include "host/video_memory.h"

namespace vornak {

// A picture of PC colour numbers 0 to 15, row-major, top row first.
struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> colours;
};

// The blinking parts of the picture, in their current phase.
struct FrameOptions {
  bool blinkVisible = true;   // characters with the blink bit are drawn
  bool cursorVisible = true;  // the text cursor, when the console shows one
};

// Text mode: 640 x 400, each cell 8 x 16 from video.textFont, in the
// attribute's foreground (bits 0-3) and background (bits 4-6); bit 7 hides
// the glyph while !blinkVisible. The cursor, when shown, covers the cell's
// bottom two pixel rows (the lower half in insert mode) in its foreground.
// Graphics mode: 640 x 200, each pixel shown as its palette entry; the line
// editor's cursor is already in the pixels there.
// Reuses the storage of `out`, so a host rendering every frame allocates once.
void RenderFrame(const VideoMemory& video, const FrameOptions& options, IndexedImage& out);

// Whether anything on the screen blinks by itself: a text-mode cell with the
// blink bit, or the text-mode cursor of the line editor. (The graphics mode
// has no blinking colours, and its cursor is drawn into the pixels.)
bool HasBlinkingGlyphs(const VideoMemory& video);
bool ShowsTextCursor(const VideoMemory& video);

// Expands `image` to 3 bytes (red, green, blue) per pixel through kPcPalette.
void ToRgb(const IndexedImage& image, std::vector<std::uint8_t>& rgb);

}  // namespace vornak
