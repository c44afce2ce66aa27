// Where the PC picture goes in a window or a canvas: the arithmetic of the sharp
// scaling. The picture keeps the 4:3 shape of the PC monitor and is centred
// on black. It is first enlarged by whole numbers with nearest filtering into
// an intermediate texture and then brought to its final size with linear
// filtering, so pixel edges stay sharp at any size and the picture does not
// shimmer as it would with uneven nearest scaling.
#pragma once

namespace vornak {

// The texture of the PC picture: the text mode's 640 x 400, which the
// graphics mode fills with every pixel row doubled.
inline constexpr int kPictureWidth = 640;
inline constexpr int kPictureHeight = 400;
// The shape of the picture on the screen.
inline constexpr int kAspectWidth = 4;
inline constexpr int kAspectHeight = 3;

struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct PictureLayout {
  // The picture in the drawable's pixels: the largest 4:3 rectangle that
  // fits, centred (width and height rounded to the nearest pixel).
  PixelRect picture;
  // Whole-number enlargement of the intermediate texture along each axis:
  // the smallest that reaches the picture's size, so that the linear step
  // only shrinks (to no less than half) and the edge between two PC pixels
  // blurs over at most one screen pixel. At least 1, and never more than the
  // renderer's largest texture allows.
  int prescaleX = 1;
  int prescaleY = 1;
  friend bool operator==(const PictureLayout&, const PictureLayout&) = default;
};

// `maxTextureWidth`/`Height`: the renderer's limits, 0 for none.
PictureLayout LayOutPicture(int drawableWidth, int drawableHeight, int maxTextureWidth, int maxTextureHeight);

// Whether the point (in drawable pixels) lies on the picture.
bool OnPicture(const PixelRect& picture, int x, int y);

// The window's size when it is not full screen: the largest whole multiple
// of 640 x 480 that takes at most 90 % of the desktop each way, at least
// 640 x 480 itself.
struct WindowSize {
  int width = 0, height = 0;
  friend bool operator==(const WindowSize&, const WindowSize&) = default;
};
WindowSize WindowedSize(int desktopWidth, int desktopHeight);

}  // namespace vornak
