#include "screens/course_display.h"

#include <gtest/gtest.h>

#include "platform/graphics/image_block.h"
#include "support/pc_fixture.h"

namespace vornak {
namespace {

TEST(CourseDisplay, DividerPositions) {
  struct Case {
    std::int16_t repetitions;
    std::vector<std::int16_t> positions;
  };
  for (const Case& c : {Case{0, {}}, Case{1, {}}, Case{2, {326}}, Case{3, {231, 420}}, Case{4, {184, 326, 468}},
                        Case{5, {155, 268, 381, 494}}, Case{-3, {}}}) {
    EXPECT_EQ(DividerPositions(42, 610, c.repetitions), c.positions) << c.repetitions;
  }
}

// A small rower: 2 x 3 pixels of value 14 (white on the blue strip).
RowerImage TinyRower() {
  RowerImage image{};
  SetImageSize(image, 2, 3);
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 2; ++column) SetImagePixel(image, row, column, 14);
  }
  return image;
}

class Course : public ::testing::Test {
 protected:
  std::uint8_t Pixel(int x, int y) { return fixture_.pc().video().graphics.At(x, y); }
  test::PcFixture fixture_;
};

TEST_F(Course, FirstPassDrawsStripBarsDividersRowerAndBanners) {
  Pc& pc = fixture_.pc();
  const RowerImage rower = TinyRower();
  DrawCourse(pc, 42, 610, 5, rower);
  EXPECT_EQ(pc.console().mode, DisplayMode::kGraphics);
  // The strip: screen rows 10 to 60, blue but for the bars and dividers.
  EXPECT_EQ(Pixel(100, 9), 0);
  EXPECT_EQ(Pixel(100, 10), 1);
  EXPECT_EQ(Pixel(100, 60), 1);
  EXPECT_EQ(Pixel(100, 61), 0);
  for (const int x : {42, 44, 610, 612}) EXPECT_EQ(Pixel(x, 35), 3) << x;
  EXPECT_EQ(Pixel(41, 35), 1);
  EXPECT_EQ(Pixel(45, 35), 1);
  // A divider is dotted from its top: two rows set, two left.
  EXPECT_EQ(Pixel(155, 10), 3);
  EXPECT_EQ(Pixel(155, 11), 3);
  EXPECT_EQ(Pixel(155, 12), 1);
  EXPECT_EQ(Pixel(155, 13), 1);
  EXPECT_EQ(Pixel(155, 59), 3);
  EXPECT_EQ(Pixel(155, 60), 1);
  // The rower at strip (0, 4): 14 exclusive-or the blue 1 shows white.
  EXPECT_EQ(Pixel(0, 14), 15);
  EXPECT_EQ(Pixel(1, 16), 15);
  EXPECT_EQ(Pixel(2, 14), 1);
  // The banners, and the text window below.
  EXPECT_EQ(fixture_.Row(1), ">>>>>>>>>>>>>>>>>>>>>> QUIRDEL SYSTEMS * VORNAK MASTER V2.0 <<<<<<<<<<<<<<<<<<<<");
  EXPECT_EQ(fixture_.Row(9), ">>>>>S>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>> * <<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<F<<<");
  // "S" and "F" stand in the cells under the bars: columns 6 (x 40 to 47)
  // and 77 (x 608 to 615).
  EXPECT_EQ(pc.video().graphics.cellCharacter[8 * 80 + 5], 'S');
  EXPECT_EQ(pc.video().graphics.cellCharacter[8 * 80 + 76], 'F');
  EXPECT_EQ(pc.console().windowTop, 10);
  EXPECT_EQ(pc.console().windowBottom, 25);
  EXPECT_EQ(pc.console().cursorRow, 10);
  EXPECT_EQ(pc.video().graphics.palette[0], 1);
}

TEST_F(Course, LaterPassesRedrawTheStripAndKeepTheText) {
  Pc& pc = fixture_.pc();
  const RowerImage rower = TinyRower();
  DrawCourse(pc, 42, 610, 5, rower);
  pc.video().graphics.At(300, 20) = 7;   // the rower moved on
  pc.video().graphics.At(300, 100) = 7;  // text area
  DrawCourse(pc, 42, 610, 2, rower);
  EXPECT_EQ(Pixel(300, 20), 1);
  EXPECT_EQ(Pixel(300, 100), 7);
  EXPECT_EQ(Pixel(155, 10), 1);
  EXPECT_EQ(Pixel(326, 10), 3);
  EXPECT_EQ(Pixel(0, 14), 15);
}

}  // namespace
}  // namespace vornak
