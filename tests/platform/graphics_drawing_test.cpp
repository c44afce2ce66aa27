/*
 * Checks the graphics mode switch, the viewport, boxes, styled lines and image blits by the exact
 * pixels they change. StripScreen supplies a screen with a filled viewport whose corner is at (0,
 * 10), so drawing coordinates and screen coordinates differ by 10 rows throughout its tests.
 * Expected results are sets of screen pixels, compared with the difference between the plane and a
 * copy taken before the drawing. Refused calls must report an illegal function call, and several
 * tests also check that the plane is left as it was. The last test follows the characters recorded
 * for text cells when something is drawn over them.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <ostream>
#include <set>
#include <utility>
#include <vector>

#include "platform/console/text_console.h"
#include "platform/graphics/blit.h"
#include "platform/graphics/fill_box.h"
#include "platform/graphics/graphics_mode.h"
#include "platform/graphics/image_block.h"
#include "platform/graphics/styled_line.h"
#include "platform/graphics/viewport.h"
#include "platform/program_end.h"
#include "support/fatal_end.h"
#include "support/pc_fixture.h"

namespace vornak {
namespace {

using test::PcFixture;
using Point = std::pair<int, int>;
using Points = std::set<Point>;
using Pixels = decltype(GraphicsPlane::pixels);
using Block = std::array<std::int16_t, 500>;

// Both corners belong to the rectangle, as they do for FillBox. A right edge left of the left one
// gives an empty set.
Points Rect(int left, int top, int right, int bottom) {
  Points points;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) points.insert({x, y});
  }
  return points;
}

// A block from its bytes as they lie in memory, low byte of each word first.
Block BlockFromBytes(const std::vector<std::uint8_t>& bytes) {
  // Starts at zero because the bytes are or-ed in. At most 1000 bytes fit the 500 words, and the
  // index is not checked.
  Block block{};
  for (std::size_t k = 0; k < bytes.size(); ++k) {
    // An even byte goes to the low half of its word and an odd one to the high half: 20, 0, 2, 0
    // become the words 20 and 2.
    const auto shifted = static_cast<unsigned>(bytes[k]) << (k % 2 == 0 ? 0 : 8);
    block[k / 2] = static_cast<std::int16_t>(static_cast<std::uint16_t>(block[k / 2]) | shifted);
  }
  return block;
}

// A block of the given size in which every pixel has its own value.
Block PatternBlock(int width, int height) {
  Block block{};
  // The size goes in first, because a pixel's place in the block depends on the width stored
  // there.
  SetImageSize(block, width, height);
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      // Values rise by 1 along a row and by 7 down a column, modulo 16: row 2, column 3 holds (14
      // + 3) % 16 = 1. An image drawn one pixel off in either direction therefore doesn't match.
      SetImagePixel(block, row, column, static_cast<std::uint8_t>((row * 7 + column) % 16));
    }
  }
  return block;
}

// The screen after the course's first steps: the graphics mode and the strip
// viewport (0, 10) to (639, 60) filled with attribute 1.
class StripScreen : public ::testing::Test {
 protected:
  StripScreen() {
    SetGraphicsMode(pc());
    SetViewport(pc(), 0, 10, 639, 60, 1);
  }
  Pc& pc() { return fixture_.pc(); }
  GraphicsPlane& plane() { return pc().video().graphics; }
  // Gives screen coordinates, not viewport ones. A pixel redrawn in the value it already had does
  // not count as changed, so tests draw with an attribute other than the strip's 1.
  Points ChangedSince(const Pixels& before) {
    Points changed;
    for (int y = 0; y < kGraphicsHeight; ++y) {
      for (int x = 0; x < kGraphicsWidth; ++x) {
        if (plane().At(x, y) != before[static_cast<std::size_t>(y * kGraphicsWidth + x)]) changed.insert({x, y});
      }
    }
    return changed;
  }

  PcFixture fixture_;
};

TEST(GraphicsMode, SwitchFromTextStartsAFreshScreen) {
  PcFixture fixture;
  Pc& pc = fixture.pc();
  GraphicsPlane& plane = pc.video().graphics;
  // Pixels, palette, viewport, colours, window and cursor are all moved off their starting values
  // first. Otherwise a switch that left one of them alone would still pass.
  plane.pixels.fill(9);
  plane.palette[0] = 5;
  plane.palette[7] = 2;
  // Written straight into the state, since SetViewport is refused in text mode.
  pc.graphics().viewportSet = true;
  pc.graphics().left = 100;
  SetColours(pc, 3, 4);
  SetTextWindow(pc, 5, 20);
  MoveCursor(pc, 7, 9);

  SetGraphicsMode(pc);

  const ConsoleState& console = pc.console();
  EXPECT_EQ(console.mode, DisplayMode::kGraphics);
  for (const std::uint8_t pixel : plane.pixels) ASSERT_EQ(pixel, 0);
  for (int n = 0; n < 16; ++n) EXPECT_EQ(plane.palette[static_cast<std::size_t>(n)], n);
  EXPECT_EQ(console.foreground, 15);
  EXPECT_EQ(console.background, 0);
  EXPECT_EQ(console.windowTop, 1);
  // The window ends at row 24 after the switch. Row 25 can be used only after SetTextWindow
  // includes it.
  EXPECT_EQ(console.windowBottom, 24);
  EXPECT_EQ(console.cursorRow, 1);
  EXPECT_EQ(console.cursorColumn, 1);
  // Whole-screen viewport, origin (0, 0): a box at (0, 0) is the top-left pixel.
  FillBox(pc, 0, 0, 0, 0, 3);
  EXPECT_EQ(plane.At(0, 0), 3);
  FillBox(pc, 639, 199, 639, 199, 3);
  EXPECT_EQ(plane.At(639, 199), 3);
}

TEST_F(StripScreen, ASecondSwitchChangesNothing) {
  FillBox(pc(), 42, 0, 44, 50, 3);
  SetTextWindow(pc(), 1, 25);
  PrintText(pc(), "banner");
  SetColours(pc(), 14, 2);
  SetTextWindow(pc(), 10, 25);
  MoveCursor(pc(), 12, 7);
  // Whole copies of the plane and console, taken before the second switch, since the accessors
  // return references to the live state.
  const GraphicsPlane before = plane();
  const ConsoleState console = pc().console();

  SetGraphicsMode(pc());

  EXPECT_EQ(plane().pixels, before.pixels);
  EXPECT_EQ(plane().palette, before.palette);
  EXPECT_EQ(plane().cellCharacter, before.cellCharacter);
  EXPECT_EQ(pc().console().foreground, console.foreground);
  EXPECT_EQ(pc().console().background, console.background);
  EXPECT_EQ(pc().console().windowTop, console.windowTop);
  EXPECT_EQ(pc().console().windowBottom, console.windowBottom);
  EXPECT_EQ(pc().console().cursorRow, console.cursorRow);
  EXPECT_EQ(pc().console().cursorColumn, console.cursorColumn);
  // The viewport and its origin hold.
  FillBox(pc(), 0, 0, 0, 0, 5);
  // Viewport row 0 is still screen row 10. Had the switch reset the viewport, the box would have
  // landed at (0, 0).
  EXPECT_EQ(plane().At(0, 10), 5);
}

TEST(GraphicsViewport, CornersInEitherOrderGiveTheSameViewport) {
  struct Corners {
    std::int16_t x1, y1, x2, y2;
  };
  for (const Corners c :
       {Corners{0, 10, 639, 60}, Corners{639, 60, 0, 10}, Corners{639, 10, 0, 60}, Corners{0, 60, 639, 10}}) {
    // Each order needs a new machine, because a repeated SetGraphicsMode keeps the earlier
    // viewport and its pixels.
    PcFixture fixture;
    Pc& pc = fixture.pc();
    SetGraphicsMode(pc);
    SetViewport(pc, c.x1, c.y1, c.x2, c.y2, 1);
    for (int y = 0; y < kGraphicsHeight; ++y) {
      // The first and last columns together show that the fill reaches both side edges.
      ASSERT_EQ(pc.video().graphics.At(0, y), y >= 10 && y <= 60 ? 1 : 0) << c.x1 << "," << c.y1 << " y " << y;
      ASSERT_EQ(pc.video().graphics.At(639, y), y >= 10 && y <= 60 ? 1 : 0);
    }
    // The origin is the top-left corner whatever the order given.
    FillBox(pc, 0, 0, 0, 0, 3);
    EXPECT_EQ(pc.video().graphics.At(0, 10), 3);
  }
}

TEST_F(StripScreen, ViewportFailuresChangeNothing) {
  struct Bad {
    const char* why;
    std::int16_t x1, y1, x2, y2;
  };
  const GraphicsPlane before = plane();
  for (const Bad c :
       {Bad{"equal x", 5, 10, 5, 60}, Bad{"equal y", 0, 10, 639, 10}, Bad{"negative x", -1, 10, 639, 60},
        Bad{"negative y", 0, -5, 639, 60}, Bad{"x past 639", 0, 10, 640, 60}, Bad{"y past 199", 0, 10, 639, 200}}) {
    SCOPED_TRACE(c.why);
    // Attribute 4 differs from the strip and the rest of the screen, so a call that painted before
    // it checked its corners would leave traces.
    EXPECT_EQ(test::FailureOf([&] { SetViewport(pc(), c.x1, c.y1, c.x2, c.y2, 4); }), message::kIllegalFunctionCall);
  }
  EXPECT_EQ(plane().pixels, before.pixels);
  // The earlier viewport must survive the refused calls: its origin still puts (0, 0) at screen
  // row 10.
  FillBox(pc(), 0, 0, 0, 0, 3);
  EXPECT_EQ(plane().At(0, 10), 3);
}

TEST(GraphicsMode, TheTextModeRefusesEveryDrawing) {
  PcFixture fixture;
  Pc& pc = fixture.pc();
  const Block block = PatternBlock(4, 4);
  EXPECT_EQ(test::FailureOf([&] { SetViewport(pc, 0, 10, 639, 60, 1); }), message::kIllegalFunctionCall);
  EXPECT_EQ(test::FailureOf([&] { FillBox(pc, 0, 0, 5, 5, 3); }), message::kIllegalFunctionCall);
  EXPECT_EQ(test::FailureOf([&] { DrawStyledLine(pc, 0, 0, 0, 50, 3, 0xCCCC); }), message::kIllegalFunctionCall);
  EXPECT_EQ(test::FailureOf([&] { BlitImage(pc, 0, 4, block); }), message::kIllegalFunctionCall);
  // The graphics pixels exist in text mode too, so a drawing that failed only after writing would
  // be seen here.
  for (const std::uint8_t pixel : pc.video().graphics.pixels) ASSERT_EQ(pixel, 0);
}

struct BoxCase {
  const char* name;
  std::int16_t x1, y1, x2, y2;
  Points drawn;  // screen pixels
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a failing case, in
// place of the raw bytes of the struct.
void PrintTo(const BoxCase& c, std::ostream* out) { *out << c.name; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second Test base
// beside the one from StripScreen.
class FillBoxes : public StripScreen, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(FillBoxes, SetTheRectangleInsideTheViewport) {
  const BoxCase& c = GetParam();
  const Pixels before = plane().pixels;
  FillBox(pc(), c.x1, c.y1, c.x2, c.y2, 3);
  // Comparing whole sets catches missing pixels as well as extra ones.
  EXPECT_EQ(ChangedSince(before), c.drawn);
}

// Boxes are cut to the viewport, and one wholly outside draws nothing without failing. In
// ReachingOutOnThreeSides, y -20 to 100 becomes screen -10 to 110 and is cut to 10 to 60. In
// WhollyBelow, y 51 is screen row 61, the first below the strip.
INSTANTIATE_TEST_SUITE_P(Graphics, FillBoxes,
                         ::testing::Values(BoxCase{"CourseBar", 42, 0, 44, 50, Rect(42, 10, 44, 60)},
                                           BoxCase{"CornersReversed", 44, 50, 42, 0, Rect(42, 10, 44, 60)},
                                           BoxCase{"ReachingOutOnThreeSides", -5, -20, 3, 100, Rect(0, 10, 3, 60)},
                                           BoxCase{"PastTheRightEdge", 630, 5, 700, 5, Rect(630, 15, 639, 15)},
                                           BoxCase{"WhollyBelow", 10, 51, 20, 70, {}},
                                           BoxCase{"WhollyLeft", -9, 0, -1, 50, {}}),
                         [](const ::testing::TestParamInfo<BoxCase>& param) { return std::string(param.param.name); });

struct LineCase {
  const char* name;
  std::int16_t x1, y1, x2, y2;
  // A 16-bit pattern taken from the highest bit on, one bit for each pixel: 0xCCCC is two on, two
  // off, repeated.
  std::uint16_t style;
  Points drawn;  // screen pixels
};

void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

Points DividerPixels() {
  // Rows 10, 11, 14, 15, ..., 58, 59 of the column: two on, two off.
  Points points;
  // The 13 steps from 10 to 58 give two pixels each, 26 in all. The last pair is 58 and 59, so row
  // 60 stays off.
  for (int y = 10; y <= 58; y += 4) {
    points.insert({326, y});
    points.insert({326, y + 1});
  }
  return points;
}

class StyledLines : public StripScreen, public ::testing::WithParamInterface<LineCase> {};

TEST_P(StyledLines, SetExactlyTheStyledPixelsInsideTheViewport) {
  const LineCase& c = GetParam();
  const Pixels before = plane().pixels;
  DrawStyledLine(pc(), c.x1, c.y1, c.x2, c.y2, 3, c.style);
  EXPECT_EQ(ChangedSince(before), c.drawn);
}

// Style 0x8000 sets only the first of 16 pixels and so reveals where a line starts. The vertical
// one from y 50 to 40 starts at its first point, screen row 60, but the horizontal one from x 10
// to 0 starts at x 0. Lines are cut at the viewport's edges like boxes.
INSTANTIATE_TEST_SUITE_P(
    Graphics, StyledLines,
    ::testing::Values(LineCase{"Divider", 326, 0, 326, 50, 0xCCCC, DividerPixels()},
                      LineCase{"VerticalStartsAtTheFirstPoint", 5, 50, 5, 40, 0x8000, {{5, 60}}},
                      LineCase{"HorizontalStartsAtTheSmallerX", 10, 3, 0, 3, 0x8000, {{0, 13}}},
                      LineCase{"SolidCutToTheViewport", -5, 3, 700, 3, 0xFFFF, Rect(0, 13, 639, 13)},
                      LineCase{"VerticalCutAtTopAndBottom", 7, -20, 7, 80, 0xFFFF, Rect(7, 10, 7, 60)},
                      LineCase{"WhollyOutside", 0, 60, 639, 60, 0xFFFF, {}},
                      LineCase{"Diagonal", 0, 0, 3, 3, 0xFFFF, {{0, 10}, {1, 11}, {2, 12}, {3, 13}}}),
    [](const ::testing::TestParamInfo<LineCase>& param) { return std::string(param.param.name); });

// Checks the helper itself, since the Divider case is only as good as the set it expects.
TEST(GraphicsStyledLine, TheDividerIs26Pixels) { EXPECT_EQ(DividerPixels().size(), 26u); }

TEST_F(StripScreen, BlittingTwiceRestoresTheStripExactly) {
  // The bar and the dashed line lie under the image, so it is combined with differing pixels and
  // not just with the plain strip.
  FillBox(pc(), 42, 0, 44, 50, 3);
  DrawStyledLine(pc(), 50, 0, 50, 50, 3, 0xCCCC);
  const Block image = PatternBlock(32, 40);
  const Pixels before = plane().pixels;

  BlitImage(pc(), 30, 4, image);
  for (int y = 0; y < kGraphicsHeight; ++y) {
    for (int x = 0; x < kGraphicsWidth; ++x) {
      const std::uint8_t old = before[static_cast<std::size_t>(y * kGraphicsWidth + x)];
      // The 32 by 40 image placed at (30, 4) covers screen x 30 to 61 and, 10 rows lower, y 14 to
      // 53.
      const bool inImage = x >= 30 && x < 62 && y >= 14 && y < 54;
      const auto expected = inImage ? static_cast<std::uint8_t>(old ^ ImagePixel(image, y - 14, x - 30)) : old;
      ASSERT_EQ(plane().At(x, y), expected) << x << "," << y;
    }
  }
  // Exclusive-or with the same value twice cancels out, which is how an image is taken off again
  // without a saved copy of what it covered.
  BlitImage(pc(), 30, 4, image);
  EXPECT_EQ(plane().pixels, before);
}

TEST_F(StripScreen, BlitReadsThePlaneLayout) {
  // 20 x 2 pixels: plane rows of 3 bytes, so planes 1 and 3 start in the high
  // byte of a word.
  const Block image = BlockFromBytes({20, 0, 2, 0,
                                      // row 0: planes of value 1, 2, 4, 8
                                      0x80, 0x00, 0x10, 0x00, 0x01, 0x00, 0x40, 0x00, 0x00, 0x40, 0x00, 0x80,
                                      // row 1
                                      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00});
  BlitImage(pc(), 100, 4, image);
  // Screen value = strip attribute 1 exclusive-or the pixel's value.
  const std::array<std::pair<int, int>, 5> row0{{{0, 1}, {1, 4 + 8}, {15, 2}, {16, 8}, {19, 1}}};
  for (int i = 0; i < 20; ++i) {
    int value = 0;
    for (const auto& [column, v] : row0) {
      if (column == i) value = v;
    }
    EXPECT_EQ(plane().At(100 + i, 14), 1 ^ value) << "row 0 pixel " << i;
    EXPECT_EQ(plane().At(100 + i, 15), 1 ^ (i == 0 ? 8 : 0)) << "row 1 pixel " << i;
  }
  // The pixels just right of the 20 columns and just below the 2 rows must be untouched.
  EXPECT_EQ(plane().At(120, 14), 1);
  EXPECT_EQ(plane().At(100, 16), 1);
}

struct BlitPlace {
  const char* name;
  float x, y;
  bool drawn;
};

void PrintTo(const BlitPlace& c, std::ostream* out) { *out << c.name; }

class BlitPlaces : public StripScreen, public ::testing::WithParamInterface<BlitPlace> {};

// A 32 x 40 image in the strip (0, 10) to (639, 60).
TEST_P(BlitPlaces, DrawOnlyWhenTheBottomRightPixelIsInside) {
  const BlitPlace& c = GetParam();
  const Block image = PatternBlock(32, 40);
  const Pixels before = plane().pixels;
  if (c.drawn) {
    BlitImage(pc(), c.x, c.y, image);
    EXPECT_NE(plane().pixels, before);
  } else {
    EXPECT_EQ(test::FailureOf([&] { BlitImage(pc(), c.x, c.y, image); }), message::kIllegalFunctionCall);
    // A refused image must leave no part of itself behind.
    EXPECT_EQ(plane().pixels, before);
  }
}

// The last pixel decides: 608 + 32 - 1 = 639 is the last column, and 11 + 10 + 40 - 1 = 60 is the
// last row of the strip. 608.5 is a tie that goes to the even 608 and so still fits. In
// NegativeScreenY, -11 + 10 = -1 lies off the screen itself.
INSTANTIATE_TEST_SUITE_P(
    Graphics, BlitPlaces,
    ::testing::Values(BlitPlace{"RightEdgeOnTheLastColumn", 608, 4, true},
                      BlitPlace{"OnePixelFurtherRight", 609, 4, false},
                      BlitPlace{"HalfRoundsDownToTheLastColumn", 608.5f, 4, true},
                      BlitPlace{"BottomOnTheLastRow", 0, 11, true}, BlitPlace{"OneRowFurtherDown", 0, 12, false},
                      BlitPlace{"NegativeScreenX", -1, 4, false}, BlitPlace{"NegativeScreenY", 0, -11, false}),
    [](const ::testing::TestParamInfo<BlitPlace>& param) { return std::string(param.param.name); });

TEST_F(StripScreen, RealCoordinatesRoundHalvesToEven) {
  Block dot{};
  SetImageSize(dot, 1, 1);
  // Value 1 turns the strip's 1 into 0, so the dot shows up as a changed pixel.
  SetImagePixel(dot, 0, 0, 1);
  struct Case {
    float x;
    int column;
  };
  // 2.5 goes down to 2 and 3.5 up to 4. -0.5 rounds to 0 and is therefore accepted, not refused as
  // a negative column.
  for (const Case c : {Case{2.5f, 2}, Case{3.5f, 4}, Case{5.0666f, 5}, Case{0.5f, 0}, Case{-0.5f, 0}}) {
    const Pixels before = plane().pixels;
    BlitImage(pc(), c.x, 0, dot);
    EXPECT_EQ(ChangedSince(before), (Points{{c.column, 10}})) << c.x;
    // The second blit takes the dot off, so the next case starts on a plain strip.
    BlitImage(pc(), c.x, 0, dot);
    EXPECT_EQ(plane().pixels, before) << c.x;
  }
}

TEST(GraphicsBlit, BlocksThatDoNotHoldTheirPixelsFail) {
  PcFixture fixture;
  SetGraphicsMode(fixture.pc());
  struct Case {
    const char* why;
    int width, height;
    bool drawn;
  };
  // 500 words are 1000 bytes: 4 + 83 x 4 x 3 = 1000 fits, one more row does not.
  for (const Case c : {Case{"no width", 0, 5, false}, Case{"no height", 5, 0, false},
                       Case{"one row too many", 24, 84, false}, Case{"exactly full", 24, 83, true}}) {
    SCOPED_TRACE(c.why);
    Block block{};
    SetImageSize(block, c.width, c.height);
    // Sets both bytes of the last word.
    block.back() = -1;  // the last byte belongs to the image only when it is exactly full
    if (c.drawn) {
      BlitImage(fixture.pc(), 0, 0, block);
      // A width of 24 takes 3 bytes per plane row, 12 per pixel row. The last of the 1000 bytes is
      // then row 82 of the plane of value 8, and its lowest bit is column 23. On the empty screen
      // 0 ^ 8 leaves 8, which shows that the block is read to its very end.
      EXPECT_EQ(fixture.pc().video().graphics.At(23, 82), 8);
    } else {
      EXPECT_EQ(test::FailureOf([&] { BlitImage(fixture.pc(), 0, 0, block); }), message::kIllegalFunctionCall);
    }
  }
}

TEST(GraphicsCells, DrawingTakesTheCharacterOffOnlyTheCellsItTouches) {
  Block pair{};
  SetImageSize(pair, 2, 1);
  SetImagePixel(pair, 0, 1, 1);  // x 7 unchanged (value 0), x 8 flipped
  struct Case {
    const char* name;
    std::function<void(Pc&)> draw;
  };
  // Each drawing sits on the border of the cell at x 8 to 15. The line covers x 15 and 16, but its
  // style sets only 15. The blit covers x 7 and 8, but value 0 leaves 7 as it was. A cell that is
  // covered without a pixel being set or flipped keeps its character.
  const std::vector<Case> cases{
      {"FillBox", [](Pc& pc) { FillBox(pc, 8, 0, 15, 0, 3); }},
      {"StyledLine", [](Pc& pc) { DrawStyledLine(pc, 15, 0, 16, 0, 3, 0x8000); }},
      {"Blit", [&](Pc& pc) { BlitImage(pc, 7, 0, pair); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PcFixture fixture;
    Pc& pc = fixture.pc();
    SetGraphicsMode(pc);
    for (int row = 1; row <= 3; ++row) {
      MoveCursor(pc, static_cast<std::int16_t>(row), 1);
      WriteCharacters(pc, std::string(kTextColumns, 'x'));
    }
    // Screen row 10 lies in text row 2.
    SetViewport(pc, 0, 10, 639, 60, std::nullopt);
    // SetViewport was given no attribute and so filled nothing. Any character missing afterwards
    // was taken off by this call.
    c.draw(pc);
    for (int row = 1; row <= 3; ++row) {
      for (int column = 1; column <= kTextColumns; ++column) {
        // Screen row 10 and x 8 to 15 meet in this one cell. Its neighbours on both sides and in
        // the rows above and below must still hold their x.
        const bool touched = row == 2 && column == 2;
        ASSERT_EQ(pc.video().graphics.cellCharacter[static_cast<std::size_t>((row - 1) * kTextColumns + column - 1)],
                  touched ? kNoCharacter : 'x')
            << row << "," << column;
      }
    }
  }
}

}  // namespace
}  // namespace vornak
