/*
 * Turns frames of palette indices into the 32-bit pixels of a texture and compares chosen pixels.
 * Some tests fill an IndexedImage by hand and pass it to FillPicture; the fixture starts a step
 * earlier and lets RenderFrame make the frame from video memory. Expected shades come from XrgbOf,
 * which the first test ties to kPcPalette, so a failure there casts doubt on the other pixel
 * checks. The last test draws nothing and asks only whether the screen blinks or shows a line
 * cursor.
 */
#include "host/window/internal/window_picture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "host/pc_palette.h"
#include "host/picture_layout.h"

namespace vornak {
namespace {

// Its top byte is set, while a shade as Xrgb builds it starts at bit 23, so a written pixel cannot
// be mistaken for this marker.
constexpr std::uint32_t kUntouched = 0xDEADBEEF;
// Rows padded beyond the picture, as a texture's pitch may be.
constexpr int kPitchPixels = kPictureWidth + 8;
constexpr int kPitchBytes = kPitchPixels * 4;

// A locked texture: the picture's rows at a padded pitch.
class Texture {
 public:
  Texture() : pixels_(static_cast<std::size_t>(kPitchPixels) * kPictureHeight, kUntouched) {}
  void* data() { return pixels_.data(); }
  // Rows are stepped by the pitch, not the picture's width, so an x from kPictureWidth to
  // kPitchPixels - 1 reads the padding of row y.
  std::uint32_t At(int x, int y) const { return pixels_[static_cast<std::size_t>(y * kPitchPixels + x)]; }

 private:
  std::vector<std::uint32_t> pixels_;
};

std::uint32_t Xrgb(const Rgb& shade) {
  return (std::uint32_t{shade.r} << 16) | (std::uint32_t{shade.g} << 8) | std::uint32_t{shade.b};
}

TEST(WindowPicture, ColoursArePcPaletteShadesAsXrgb) {
  for (std::uint8_t colour = 0; colour < 16; ++colour) EXPECT_EQ(XrgbOf(colour), Xrgb(kPcPalette[colour]));
  EXPECT_EQ(XrgbOf(0), 0x000000u);
}

TEST(WindowPicture, GraphicsRowsAreShownTwiceAndThePaddingIsLeftAlone) {
  IndexedImage frame{kGraphicsWidth, kGraphicsHeight,
                     std::vector<std::uint8_t>(static_cast<std::size_t>(kGraphicsWidth * kGraphicsHeight), 0)};
  // Frame row 7 must land on texture rows 14 and 15 (2 * 7 and the one after); rows 13 and 16
  // would catch a shift by one either way.
  frame.colours[static_cast<std::size_t>(7 * kGraphicsWidth + 3)] = 14;
  frame.colours[static_cast<std::size_t>(199 * kGraphicsWidth + 639)] = 4;
  Texture texture;
  ASSERT_TRUE(FillPicture(frame, texture.data(), kPitchBytes));
  EXPECT_EQ(texture.At(3, 13), XrgbOf(0));
  EXPECT_EQ(texture.At(3, 14), XrgbOf(14));
  EXPECT_EQ(texture.At(3, 15), XrgbOf(14));
  EXPECT_EQ(texture.At(3, 16), XrgbOf(0));
  EXPECT_EQ(texture.At(4, 14), XrgbOf(0));
  EXPECT_EQ(texture.At(639, 398), XrgbOf(4));
  EXPECT_EQ(texture.At(639, 399), XrgbOf(4));
  // The first padding pixel of the top row and the last one of the bottom row: a copy that ran
  // past the picture's width would overwrite them.
  EXPECT_EQ(texture.At(kPictureWidth, 0), kUntouched);
  EXPECT_EQ(texture.At(kPitchPixels - 1, 399), kUntouched);
}

TEST(WindowPicture, TextRowsAreShownOnce) {
  IndexedImage frame{kPictureWidth, kPictureHeight,
                     std::vector<std::uint8_t>(static_cast<std::size_t>(kPictureWidth * kPictureHeight), 1)};
  frame.colours[static_cast<std::size_t>(14 * kPictureWidth + 3)] = 15;
  Texture texture;
  ASSERT_TRUE(FillPicture(frame, texture.data(), kPitchBytes));
  EXPECT_EQ(texture.At(3, 14), XrgbOf(15));
  EXPECT_EQ(texture.At(3, 15), XrgbOf(1));
  EXPECT_EQ(texture.At(3, 13), XrgbOf(1));
}

TEST(WindowPicture, AFrameOfAnotherSizeIsRefused) {
  Texture texture;
  // The first two frames hold as many indices as their size asks for, but the size is wrong. The
  // third has the right size and only 10 indices, so the length must be checked as well, or the
  // copy would read past the vector.
  for (const IndexedImage& frame : {IndexedImage{320, 200, std::vector<std::uint8_t>(320 * 200)},
                                    IndexedImage{640, 300, std::vector<std::uint8_t>(640 * 300)},
                                    IndexedImage{640, 400, std::vector<std::uint8_t>(10)}}) {
    EXPECT_FALSE(FillPicture(frame, texture.data(), kPitchBytes));
  }
  EXPECT_EQ(texture.At(0, 0), kUntouched);
}

// The path of a frame from the video memory: RenderFrame, then FillPicture.
class VideoToPicture : public testing::Test {
 protected:
  // A failed ASSERT_TRUE leaves only this helper; the calling test still goes on to its pixel
  // checks.
  void Show() {
    RenderFrame(video_, FrameOptions{}, frame_);
    ASSERT_TRUE(FillPicture(frame_, texture_.data(), kPitchBytes));
  }

  VideoMemory video_;
  IndexedImage frame_;
  Texture texture_;
};

TEST_F(VideoToPicture, TheBackgroundEntryRecoloursEveryPixelOfAttributeZeroAtOnce) {
  video_.console.mode = DisplayMode::kGraphics;
  video_.graphics.At(10, 20) = 1;
  Show();
  EXPECT_EQ(texture_.At(0, 0), XrgbOf(0));
  EXPECT_EQ(texture_.At(10, 41), XrgbOf(1));

  // Only the palette entry changes, not the pixels in video memory: attribute 0 now shows as 2,
  // while the pixel of attribute 1 keeps its shade.
  video_.graphics.palette[0] = 2;
  Show();
  EXPECT_EQ(texture_.At(0, 0), XrgbOf(2));
  EXPECT_EQ(texture_.At(639, 399), XrgbOf(2));
  EXPECT_EQ(texture_.At(10, 40), XrgbOf(1));
  EXPECT_EQ(texture_.At(10, 41), XrgbOf(1));
}

TEST_F(VideoToPicture, TextModeCellsFillSixteenRows) {
  // Rows and columns count from 1. The last cell starts at x = 79 * 8 = 632 and y = 24 * 16 = 384,
  // so 631 and 383 already belong to its neighbours. The high half of 0x4F is background 4, and a
  // space shows nothing else.
  video_.Cell(25, 80) = TextCell{' ', 0x4F};  // background red
  Show();
  EXPECT_EQ(texture_.At(639, 399), XrgbOf(4));
  EXPECT_EQ(texture_.At(632, 384), XrgbOf(4));
  EXPECT_EQ(texture_.At(631, 384), XrgbOf(0));
  EXPECT_EQ(texture_.At(632, 383), XrgbOf(0));
}

TEST(WindowPicture, BlinkingIsTheTextModesBlinkBitOrItsLineCursor) {
  VideoMemory video;
  EXPECT_FALSE(HasBlinkingGlyphs(video));
  EXPECT_FALSE(ShowsTextCursor(video));
  // 0x87 is the blink bit 0x80 with foreground 7.
  video.Cell(3, 4).attribute = 0x87;
  EXPECT_TRUE(HasBlinkingGlyphs(video));
  video.console.cursorShown = true;
  EXPECT_TRUE(ShowsTextCursor(video));
  // The graphics mode has neither: its cursor is in the pixels.
  video.console.mode = DisplayMode::kGraphics;
  EXPECT_FALSE(HasBlinkingGlyphs(video));
  EXPECT_FALSE(ShowsTextCursor(video));
}

}  // namespace
}  // namespace vornak
