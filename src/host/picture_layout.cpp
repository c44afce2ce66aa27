/*
 * Fits a 4:3 picture into a drawable, picks the whole-number enlargements for it, and sizes a
 * window from the desktop. LayOutPicture settles the rectangle first, because both enlargements
 * are derived from its rounded sides. Products are formed in long long so that large sizes cannot
 * overflow int.
 */
#include "host/picture_layout.h"

#include <algorithm>

namespace vornak {
namespace {

constexpr int kWindowedUnitWidth = 640;
constexpr int kWindowedUnitHeight = 480;
constexpr int kDesktopSharePercent = 90;

// a / b rounded to the nearest whole number (a >= 0, b > 0).
int RoundedQuotient(long long a, long long b) { return static_cast<int>((2 * a + b) / (2 * b)); }

// Rounds shown / texture up, then caps it at the whole textures that fit the limit: 1440 shown
// from 640 gives 3, but a limit of 1024 gives 1.
int Prescale(int shown, int texture, int maxTexture) {
  int scale = std::max(1, (shown + texture - 1) / texture);
  if (maxTexture > 0) scale = std::min(scale, std::max(1, maxTexture / texture));
  return scale;
}

}  // namespace

PictureLayout LayOutPicture(int drawableWidth, int drawableHeight, int maxTextureWidth, int maxTextureHeight) {
  PictureLayout layout;
  const int width = std::max(drawableWidth, 0);
  const int height = std::max(drawableHeight, 0);
  PixelRect& picture = layout.picture;
  // Cross-multiplied to compare shapes without division: 1920 x 1080 gives 5760 >= 4320, so the
  // height rules and the picture is 1440 x 1080 at x = 240.
  if (static_cast<long long>(width) * kAspectHeight >= static_cast<long long>(height) * kAspectWidth) {
    picture.height = height;
    picture.width = std::min(width, RoundedQuotient(static_cast<long long>(height) * kAspectWidth, kAspectHeight));
  } else {
    picture.width = width;
    picture.height = std::min(height, RoundedQuotient(static_cast<long long>(width) * kAspectHeight, kAspectWidth));
  }
  picture.x = (width - picture.width) / 2;
  picture.y = (height - picture.height) / 2;
  layout.prescaleX = Prescale(picture.width, kPictureWidth, maxTextureWidth);
  layout.prescaleY = Prescale(picture.height, kPictureHeight, maxTextureHeight);
  return layout;
}

bool OnPicture(const PixelRect& picture, int x, int y) {
  return x >= picture.x && x < picture.x + picture.width && y >= picture.y && y < picture.y + picture.height;
}

WindowSize WindowedSize(int desktopWidth, int desktopHeight) {
  const long long roomWidth = static_cast<long long>(std::max(desktopWidth, 0)) * kDesktopSharePercent / 100;
  const long long roomHeight = static_cast<long long>(std::max(desktopHeight, 0)) * kDesktopSharePercent / 100;
  // A 1920 x 1080 desktop leaves 1728 x 972, so both quotients are 2 and the window is 1280 x 960.
  const long long scale = std::max(1LL, std::min(roomWidth / kWindowedUnitWidth, roomHeight / kWindowedUnitHeight));
  return {static_cast<int>(scale * kWindowedUnitWidth), static_cast<int>(scale * kWindowedUnitHeight)};
}

}  // namespace vornak
