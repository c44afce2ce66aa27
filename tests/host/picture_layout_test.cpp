/*
 * Checks the arithmetic that places the picture in a window, with tables of sizes and expected
 * results. LayOutPicture centres the largest 4:3 rectangle that fits and picks whole prescale
 * factors for the intermediate texture. OnPicture tests a pointer position against such a
 * rectangle, and WindowedSize picks the window's size for a desktop.
 */
#include "host/picture_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "support/case_names.h"

namespace vornak {
namespace {

// The expected prescales fit a 640 x 400 source enlarged by whole factors, rounded up to cover the
// picture: 1600 / 640 = 2.5 gives 3, and 1200 / 400 gives 3. A texture limit caps them: at 2048, 3
// * 640 = 1920 and 5 * 400 = 2000 still fit. They do not fall below 1, and a limit of 0 means
// none.
struct LayoutCase {
  const char* name;
  int drawableWidth, drawableHeight;
  int maxTextureWidth, maxTextureHeight;
  PixelRect picture;
  int prescaleX, prescaleY;
};

class LayoutTable : public testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTable, PlacesAndPrescalesThePicture) {
  const LayoutCase& c = GetParam();
  const PictureLayout layout = LayOutPicture(c.drawableWidth, c.drawableHeight, c.maxTextureWidth, c.maxTextureHeight);
  EXPECT_EQ(layout.picture, c.picture);
  EXPECT_EQ(layout.prescaleX, c.prescaleX);
  EXPECT_EQ(layout.prescaleY, c.prescaleY);
}

INSTANTIATE_TEST_SUITE_P(
    WindowLayout, LayoutTable,
    testing::Values(
        // 5 x 6 whole: the intermediate texture is the picture, drawn 1:1.
        LayoutCase{"WideScreenExactlyWhole", 3840, 2400, 0, 0, {320, 0, 3200, 2400}, 5, 6},
        LayoutCase{"FourByThreeScreen", 1600, 1200, 0, 0, {0, 0, 1600, 1200}, 3, 3},
        // 800 * 4 / 3 = 1066.67 rounds to 1067; (1280 - 1067) / 2 = 106.
        LayoutCase{"WidthRoundsToNearest", 1280, 800, 0, 0, {106, 0, 1067, 800}, 2, 2},
        LayoutCase{"SmallestWindow", 640, 480, 0, 0, {0, 0, 640, 480}, 1, 2},
        LayoutCase{"TallWindowLetterboxedAboveAndBelow", 800, 1000, 0, 0, {0, 200, 800, 600}, 2, 2},
        LayoutCase{"SmallerThanThePicture", 100, 50, 0, 0, {16, 0, 67, 50}, 1, 1},
        LayoutCase{"Minimised", 0, 0, 0, 0, {0, 0, 0, 0}, 1, 1},
        LayoutCase{"NegativeSizeIsEmpty", -5, 100, 0, 0, {0, 50, 0, 0}, 1, 1},
        LayoutCase{"TextureLimitCapsThePrescale", 3840, 2400, 2048, 2048, {320, 0, 3200, 2400}, 3, 5},
        LayoutCase{"TextureLimitBelowThePictureKeepsOne", 3840, 2400, 512, 256, {320, 0, 3200, 2400}, 1, 1}),
    [](const testing::TestParamInfo<LayoutCase>& param) { return std::string(param.param.name); });

TEST(WindowLayout, PointerIsOnThePictureInsideItsEdgesOnly) {
  const PixelRect picture{106, 0, 1067, 800};
  EXPECT_TRUE(OnPicture(picture, 106, 0));
  // The last pixel inside: 106 + 1067 = 1173 and 0 + 800 = 800 are already outside.
  EXPECT_TRUE(OnPicture(picture, 1172, 799));
  EXPECT_FALSE(OnPicture(picture, 105, 400));
  EXPECT_FALSE(OnPicture(picture, 1173, 400));
  EXPECT_FALSE(OnPicture(picture, 500, 800));
  // An empty rectangle holds no point, not even its own corner.
  EXPECT_FALSE(OnPicture(PixelRect{}, 0, 0));
}

struct WindowedCase {
  int desktopWidth, desktopHeight;
  WindowSize size;
};

class WindowedTable : public testing::TestWithParam<WindowedCase> {};

std::string DesktopName(const testing::TestParamInfo<WindowedCase>& c) {
  return test::CaseName(c.index, std::to_string(c.param.desktopWidth) + "x" + std::to_string(c.param.desktopHeight));
}

// Both sides must fit 90 % of the desktop, in steps of 640 x 480. A width of 1423 leaves 1280.7,
// enough for 1280, but 1422 leaves 1279.8 and drops to 640. One step is the least, even on a
// desktop of size 0.
TEST_P(WindowedTable, TakesTheLargestWholeMultipleWithinNinetyPercent) {
  const WindowedCase& c = GetParam();
  EXPECT_EQ(WindowedSize(c.desktopWidth, c.desktopHeight), c.size);
}

INSTANTIATE_TEST_SUITE_P(WindowLayout, WindowedTable,
                         testing::Values(WindowedCase{3840, 2400, {2560, 1920}}, WindowedCase{1920, 1080, {1280, 960}},
                                         WindowedCase{1423, 1200, {1280, 960}}, WindowedCase{1422, 1200, {640, 480}},
                                         WindowedCase{1280, 800, {640, 480}}, WindowedCase{800, 600, {640, 480}},
                                         WindowedCase{0, 0, {640, 480}}),
                         DesktopName);

}  // namespace
}  // namespace vornak
