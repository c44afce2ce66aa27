/*
 * Draws small video memories with RenderFrame and compares the resulting palette indices with
 * pixels worked out by hand. Text frames are 640 x 400 and are checked one 8 x 16 cell at a time,
 * CellPixels reading what was drawn and ExpectedCell building what should be there. Graphics
 * frames are 640 x 200 and are checked at single pixels. The step from palette indices to RGB
 * bytes is tested apart, through ToRgb.
 */
#include "host/frame_render.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host/pc_palette.h"

namespace vornak {
namespace {

// The lower eight rows differ from the upper eight at every position, so a glyph cut short or
// repeated after row 8 shows up.
constexpr std::uint8_t kGlyphA[16] = {0x00, 0x18, 0x3C, 0x66, 0xC3, 0xFF, 0xC3, 0xC3,
                                      0xC3, 0x81, 0x42, 0x24, 0x18, 0x99, 0x5A, 0xA5};

// The rows of one glyph lie together, `height` bytes for each character: at height 16, row 2 of
// 'A' (65) is byte 65 * 16 + 2 = 1042. The height may not exceed 16, the length of kGlyphA.
Font FixtureFont(int height) {
  Font font;
  font.height = height;
  for (int row = 0; row < height; ++row) {
    font.rows[static_cast<std::size_t>('A' * height + row)] = kGlyphA[row];
  }
  return font;
}

std::uint8_t Pixel(const IndexedImage& image, int x, int y) {
  return image.colours[static_cast<std::size_t>(y * image.width + x)];
}

// The 8 x 16 pixels of text cell (row, column) as the renderer drew them.
std::vector<std::uint8_t> CellPixels(const IndexedImage& image, int row, int column) {
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < 16; ++y) {
    // Cells count from 1, pixels from 0: cell (3, 5) starts at x = 32, y = 32.
    for (int x = 0; x < 8; ++x) pixels.push_back(Pixel(image, (column - 1) * 8 + x, (row - 1) * 16 + y));
  }
  return pixels;
}

// What a cell must look like: glyph rows `rows` (others blank) in fg on bg.
std::vector<std::uint8_t> ExpectedCell(const std::uint8_t* rows, int glyphRows, std::uint8_t fg, std::uint8_t bg) {
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < 16; ++y) {
    const unsigned bits = y < glyphRows ? rows[y] : 0u;
    // The high bit is the leftmost pixel: 0x18 gives three pixels of bg, two of fg, three of bg.
    for (int x = 0; x < 8; ++x) pixels.push_back((bits & (0x80u >> x)) != 0 ? fg : bg);
  }
  return pixels;
}

TEST(FrameRender, TextCellsShowGlyphAndAttributeColours) {
  struct Case {
    const char* name;
    std::uint8_t attribute;
    bool blinkVisible;
    int fontHeight;
    int glyphRows;  // rows of the glyph expected visible
    std::uint8_t fg, bg;
  };
  // The low four bits of the attribute are the foreground, bits 4 to 6 the background, and bit 7
  // makes the cell blink. So 0x9E is 14 on 1, blinking, and loses its glyph in the hidden phase,
  // while 0xF4 is 4 on 7 and not on 15.
  const Case cases[] = {
      {"yellow on blue", 0x1E, true, 16, 16, 14, 1},
      {"blinking, shown phase", 0x9E, true, 16, 16, 14, 1},
      {"blinking, hidden phase", 0x9E, false, 16, 0, 14, 1},
      {"steady cell in the hidden phase", 0x1E, false, 16, 16, 14, 1},
      {"background bits 4-6 only", 0xF4, true, 16, 16, 4, 7},
      {"8-row font: lower rows background", 0x2F, true, 8, 8, 15, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VideoMemory video;
    video.textFont = FixtureFont(c.fontHeight);
    video.Cell(3, 5) = {'A', c.attribute};
    IndexedImage image;
    RenderFrame(video, {.blinkVisible = c.blinkVisible, .cursorVisible = true}, image);
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 400);
    ASSERT_EQ(image.colours.size(), 640u * 400u);
    EXPECT_EQ(CellPixels(image, 3, 5), ExpectedCell(kGlyphA, c.glyphRows, c.fg, c.bg));
    // The neighbours are untouched default cells: a blank glyph on black.
    EXPECT_EQ(CellPixels(image, 3, 6), ExpectedCell(kGlyphA, 0, 7, 0));
    EXPECT_EQ(CellPixels(image, 2, 5), ExpectedCell(kGlyphA, 0, 7, 0));
  }
}

TEST(FrameRender, TextCursorShapes) {
  struct Case {
    const char* name;
    bool shown;
    bool visiblePhase;
    bool insert;
    std::int16_t column;
    int drawnColumn;
    int firstCursorRow;  // 16: no cursor
  };
  const Case cases[] = {
      {"overwrite: bottom two rows", true, true, false, 7, 7, 14},
      {"insert: lower half", true, true, true, 7, 7, 8},
      {"column 81 shows in column 80", true, true, false, 81, 80, 14},
      {"hidden by the console", false, true, false, 7, 7, 16},
      {"off phase of the blink", true, false, true, 7, 7, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VideoMemory video;
    video.textFont = FixtureFont(16);
    video.console.cursorRow = 25;
    video.console.cursorColumn = c.column;
    video.console.cursorShown = c.shown;
    video.console.cursorInsertShape = c.insert;
    // A space draws no pixels of its own, so all foreground in this cell is cursor. The cell is
    // the one drawn in, not the one the console names: column 81 has none.
    video.Cell(25, c.drawnColumn) = {' ', 0x1E};
    IndexedImage image;
    RenderFrame(video, {.blinkVisible = true, .cursorVisible = c.visiblePhase}, image);
    // Sixteen rows of eight pixels in background 1, then colour 14 from the first cursor row down.
    // A first row of 16 fills nothing, which stands for no cursor.
    std::vector<std::uint8_t> expected(16 * 8, 1);
    std::fill(expected.begin() + c.firstCursorRow * 8, expected.end(), 14);
    EXPECT_EQ(CellPixels(image, 25, c.drawnColumn), expected);
  }
}

TEST(FrameRender, GraphicsModeShowsPixelsThroughThePalette) {
  VideoMemory video;
  video.console.mode = DisplayMode::kGraphics;
  video.console.cursorShown = true;  // the editor draws its own cursor in the pixels
  video.graphics.palette[0] = 2;     // background green
  video.graphics.At(0, 0) = 0;
  video.graphics.At(639, 0) = 1;
  video.graphics.At(5, 100) = 15;
  video.graphics.At(639, 199) = 0x13;  // only the low four bits count
  IndexedImage image;
  RenderFrame(video, {}, image);  // text mode first: storage is then reused
  video.console.mode = DisplayMode::kText;
  RenderFrame(video, {}, image);
  video.console.mode = DisplayMode::kGraphics;
  // The same image has gone from 200 rows to 400 and now back, so this call must shrink it from
  // 256000 pixels to 128000 and leave nothing of the text frame.
  RenderFrame(video, {}, image);
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 200);
  ASSERT_EQ(image.colours.size(), 640u * 200u);
  EXPECT_EQ(Pixel(image, 0, 0), 2);
  // This pixel was not set above: it holds index 0 and shows what palette[0] maps to.
  EXPECT_EQ(Pixel(image, 320, 50), 2);
  EXPECT_EQ(Pixel(image, 639, 0), 1);
  EXPECT_EQ(Pixel(image, 5, 100), 15);
  // 0x13 & 0x0F is 3.
  EXPECT_EQ(Pixel(image, 639, 199), 3);
}

TEST(FrameRender, ToRgbUsesThePcPalette) {
  // Colour 6 is the odd one of the palette: brown, with green at 0x55 where the regular pattern
  // would give 0xAA.
  const IndexedImage image{.width = 3, .height = 1, .colours = {6, 15, 9}};
  std::vector<std::uint8_t> rgb;
  ToRgb(image, rgb);
  EXPECT_EQ(rgb, (std::vector<std::uint8_t>{0xAA, 0x55, 0x00, 0xFF, 0xFF, 0xFF, 0x55, 0x55, 0xFF}));
}

}  // namespace
}  // namespace vornak
