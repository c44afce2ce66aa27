/*
 * Checks how clearing, scrolling, printing and colour changes act on the pixels of the graphics
 * screen when a viewport and a text window are both set. The fixture draws a full screen in a
 * fixed order, and the tests then copy the pixels, perform one operation and compare the screen
 * with the copy pixel by pixel. The viewport covers pixel rows 10 to 60 and the text window starts
 * at pixel row 72, so the two areas do not overlap and a change in the wrong one shows.
 */
#include <gtest/gtest.h>

#include <memory>

#include "host/frame_render.h"
#include "host/sim/sim_host.h"
#include "platform/console/text_console.h"
#include "platform/graphics/fill_box.h"
#include "platform/graphics/graphics_mode.h"
#include "platform/graphics/viewport.h"
#include "support/pc_fixture.h"

namespace vornak {
namespace {

using Pixels = decltype(GraphicsPlane::pixels);

// Reads a saved copy of the pixels, which lie row after row: with 640 pixels to a row, x 5, y 2 is
// at 2 * 640 + 5 = 1285.
std::uint8_t PixelOf(const Pixels& pixels, int x, int y) {
  return pixels[static_cast<std::size_t>(y * kGraphicsWidth + x)];
}

// The course screen as the program leaves it, with the real 8x8 font: the
// strip viewport filled with 1 and a bar in 3, the banners on rows 1 and 9,
// the text window at rows 10 to 25 full of text.
class CourseScreen : public ::testing::Test {
 protected:
  CourseScreen() : pc_(std::make_unique<Pc>(host_, test::RealGraphicsFont(), test::RealTextFont())) {
    SetGraphicsMode(pc());
    SetViewport(pc(), 0, 10, 639, 60, 1);
    // Coordinates count from the viewport's corner, so rows 0 to 50 land on screen rows 10 to 60.
    FillBox(pc(), 42, 0, 44, 50, 3);
    SetColours(pc(), 15, 1);
    SetTextWindow(pc(), 1, 25);
    PrintText(pc(), std::string(80, '>'));
    MoveCursor(pc(), 9, 1);
    // 5 + 1 + 74 characters fill the 80 columns exactly.
    PrintText(pc(), std::string(5, '>') + "S" + std::string(74, '>'));
    // The window is narrowed only after the banners are printed, since rows 1 and 9 lie outside
    // it. The clearing and scrolling tests rely on these bounds.
    SetTextWindow(pc(), 10, 25);
    for (int row = 10; row <= 25; ++row) {
      MoveCursor(pc(), static_cast<std::int16_t>(row), 1);
      // The row number makes each line of text different, so a scroll by the wrong distance can't
      // go unnoticed.
      PrintText(pc(), "row " + std::to_string(row) + " of the panel");
    }
  }
  Pc& pc() { return *pc_; }
  GraphicsPlane& plane() { return pc().video().graphics; }
  ConsoleState& console() { return pc().console(); }

  // Must stay ahead of pc_, which is built with it: members are constructed in this order and
  // destroyed in reverse.
  SimHost host_;
  std::unique_ptr<Pc> pc_;
};

TEST_F(CourseScreen, ClearScreenWithAViewportClearsOnlyTheViewport) {
  // A place other than the window's home, row 10, column 1, so that a cursor wrongly sent home
  // would show.
  MoveCursor(pc(), 14, 5);
  const Pixels before = plane().pixels;
  ClearScreen(pc());
  for (int y = 0; y < kGraphicsHeight; ++y) {
    for (int x = 0; x < kGraphicsWidth; ++x) {
      // The viewport's rows go to 0, not back to the 1 they were filled with. It spans the full
      // width, so y alone decides.
      ASSERT_EQ(plane().At(x, y), y >= 10 && y <= 60 ? 0 : PixelOf(before, x, y)) << x << "," << y;
    }
  }
  EXPECT_EQ(console().cursorRow, 14);
  EXPECT_EQ(console().cursorColumn, 5);
  EXPECT_EQ(console().windowTop, 10);
}

TEST(GraphicsConsole, ClearScreenWithoutAViewportClearsAllAndHomesTheCursor) {
  test::PcFixture fixture;
  Pc& pc = fixture.pc();
  SetGraphicsMode(pc);
  FillBox(pc, 0, 0, 639, 199, 6);
  SetTextWindow(pc, 5, 20);
  MoveCursor(pc, 7, 3);
  ClearScreen(pc);
  for (const std::uint8_t pixel : pc.video().graphics.pixels) ASSERT_EQ(pixel, 0);
  // Home is the top row of the text window, here 5, although the pixels outside the window are
  // cleared too.
  EXPECT_EQ(pc.console().cursorRow, 5);
  EXPECT_EQ(pc.console().cursorColumn, 1);
}

TEST_F(CourseScreen, ClearTextWindowBlanksItsRowsAndNothingAbove) {
  const Pixels before = plane().pixels;
  ClearTextWindow(pc());
  for (int y = 0; y < kGraphicsHeight; ++y) {
    for (int x = 0; x < kGraphicsWidth; ++x) {
      // Text row 10 begins at pixel row 9 * 8 = 72, and the window reaches down to the last pixel
      // row, 199.
      ASSERT_EQ(plane().At(x, y), y >= 72 ? 0 : PixelOf(before, x, y)) << x << "," << y;
    }
  }
  EXPECT_EQ(console().cursorRow, 10);
  EXPECT_EQ(console().cursorColumn, 1);
}

TEST_F(CourseScreen, ALineEndOnTheLastRowScrollsTheWindowsPixels) {
  MoveCursor(pc(), 25, 1);
  const Pixels before = plane().pixels;
  NewLine(pc());
  for (int y = 0; y < kGraphicsHeight; ++y) {
    for (int x = 0; x < kGraphicsWidth; ++x) {
      // Rows 11 to 25 (pixel rows 80 to 199) move up to rows 10 to 24.
      const std::uint8_t expected = y < 72 ? PixelOf(before, x, y) : y < 192 ? PixelOf(before, x, y + 8) : 0;
      ASSERT_EQ(plane().At(x, y), expected) << x << "," << y;
    }
  }
  // Column 6 holds the second digit of the row number, which was the 0 of "row 10" before the
  // scroll.
  EXPECT_EQ(plane().cellCharacter[9 * kTextColumns + 5], '1');  // row 10 now shows "row 11 ..."
}

TEST_F(CourseScreen, ACharacterReplacesAllPixelsOfItsCell) {
  // Row 8, column 6 lies over the strip and the bar (x 40 to 47, y 56 to 63).
  SetTextWindow(pc(), 1, 25);
  SetColours(pc(), 14, 1);
  MoveCursor(pc(), 8, 6);
  PrintText(pc(), "A");
  const std::uint8_t* glyph = test::RealGraphicsFont().Glyph('A');
  for (int dy = 0; dy < 8; ++dy) {
    for (int dx = 0; dx < 8; ++dx) {
      // The leftmost pixel of a glyph row is its highest bit.
      const bool ink = (glyph[dy] & (0x80 >> dx)) != 0;
      // Pixels without ink become 0, whatever the strip or bar had there and although the
      // background is set to 1: the background is not written into the plane.
      EXPECT_EQ(plane().At(40 + dx, 56 + dy), ink ? 14 : 0) << dx << "," << dy;
    }
  }
  EXPECT_EQ(plane().cellCharacter[7 * kTextColumns + 5], 'A');
}

TEST_F(CourseScreen, TheBackgroundRecoloursEveryColourZeroPixelAndNothingElse) {
  const Pixels before = plane().pixels;
  // Background 1 equals the strip's own attribute, so the two look alike on screen while the plane
  // still tells them apart.
  for (const std::int16_t background : {std::int16_t{2}, std::int16_t{1}, std::int16_t{5}}) {
    SetColours(pc(), 15, background);
    EXPECT_EQ(plane().pixels, before);  // nothing is redrawn
    IndexedImage shown;
    // The background is applied here, when the picture is made from the unchanged plane.
    RenderFrame(pc().video(), FrameOptions{}, shown);
    ASSERT_EQ(shown.width, kGraphicsWidth);
    ASSERT_EQ(shown.height, kGraphicsHeight);
    int zeros = 0;
    for (int y = 0; y < kGraphicsHeight; ++y) {
      for (int x = 0; x < kGraphicsWidth; ++x) {
        const std::uint8_t attribute = plane().At(x, y);
        const std::uint8_t colour = shown.colours[static_cast<std::size_t>(y * kGraphicsWidth + x)];
        zeros += attribute == 0;
        // Colour-0 pixels show the background; the strip (1), the bar (3)
        // and the glyphs (15) keep their own colours.
        ASSERT_EQ(colour, attribute == 0 ? background : attribute) << x << "," << y << " on " << background;
      }
    }
    // Without any pixel of colour 0 the loop would prove nothing about the background.
    EXPECT_GT(zeros, 0);
  }
  EXPECT_EQ(plane().At(0, 10), 1);
  EXPECT_EQ(plane().At(42, 10), 3);
}

}  // namespace
}  // namespace vornak
