#include "host/terminal/internal/terminal_blocks.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vornak {
namespace {

// A cell from eight rows of eight hexadecimal digits, one per pixel.
CellPixels Cell(const std::array<const char*, 8>& rows) {
  CellPixels pixels{};
  for (std::size_t y = 0; y < 8; ++y) {
    for (std::size_t x = 0; x < 8; ++x) {
      pixels[y * 8 + x] = static_cast<std::uint8_t>(std::stoi(std::string(1, rows[y][x]), nullptr, 16));
    }
  }
  return pixels;
}

// The colours the block shows in its four quadrants, top left, top right,
// bottom left, bottom right.
std::array<std::uint8_t, 4> ShownQuadrants(const QuadrantBlock& block) {
  std::optional<unsigned> mask;
  for (unsigned m = 0; m < 16; ++m) {
    if (QuadrantGlyph(m) == block.glyph) mask = m;
  }
  EXPECT_TRUE(mask.has_value()) << "not a quadrant glyph: " << static_cast<unsigned>(block.glyph);
  std::array<std::uint8_t, 4> shown{};
  for (unsigned q = 0; q < 4; ++q) shown[q] = (mask.value_or(0) >> q & 1u) != 0 ? block.foreground : block.background;
  return shown;
}

TEST(QuadrantBlocks, GlyphsInMaskOrder) {
  const std::u32string expected = U" ▘▝▀▖▌▞▛▗▚▐▜▄▙▟█";
  for (unsigned mask = 0; mask < 16; ++mask) {
    EXPECT_EQ(QuadrantGlyph(mask), expected[mask]) << mask;
    EXPECT_EQ(QuadrantMaskOf(expected[mask]), mask) << mask;
  }
  EXPECT_EQ(QuadrantMaskOf(kDashedLineGlyph), std::nullopt);
  EXPECT_EQ(QuadrantMaskOf(U'A'), std::nullopt);
}

// Every pattern of whole quadrants in two colours comes back exactly, in
// whichever of the two ways the block chooses to draw it.
TEST(QuadrantBlocks, WholeQuadrantsAreReproduced) {
  for (unsigned mask = 0; mask < 16; ++mask) {
    CellPixels pixels{};
    std::array<std::uint8_t, 4> expected{};
    for (unsigned q = 0; q < 4; ++q) expected[q] = (mask >> q & 1u) != 0 ? 14 : 1;
    for (std::size_t y = 0; y < 8; ++y) {
      for (std::size_t x = 0; x < 8; ++x) pixels[y * 8 + x] = expected[(y / 4) * 2 + x / 4];
    }
    EXPECT_EQ(ShownQuadrants(ChooseQuadrantBlock(pixels)), expected) << mask;
  }
}

struct BlockCase {
  const char* name;
  std::array<const char*, 8> rows;
  QuadrantBlock expected;
};

class BlockChoice : public testing::TestWithParam<BlockCase> {};

TEST_P(BlockChoice, PicksGlyphAndColours) {
  EXPECT_EQ(ChooseQuadrantBlock(Cell(GetParam().rows)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, BlockChoice,
    testing::Values(
        BlockCase{"oneColour",
                  {"11111111", "11111111", "11111111", "11111111", "11111111", "11111111", "11111111", "11111111"},
                  {U' ', 1, 1}},
        // The most common colour is the background even when it fills three quadrants.
        BlockCase{"threeQuadrants",
                  {"00001111", "00001111", "00001111", "00001111", "11111111", "11111111", "11111111", "11111111"},
                  {U'▘', 0, 1}},
        // A course bar three pixels wide across both halves of the cell shows
        // as the whole cell.
        BlockCase{"barAcrossBothHalves",
                  {"11333111", "11333111", "11333111", "11333111", "11333111", "11333111", "11333111", "11333111"},
                  {U' ', 3, 3}},
        // A line of one pixel column shows as its half of the cell.
        BlockCase{"thinLineShows",
                  {"11113111", "11113111", "11113111", "11113111", "11113111", "11113111", "11113111", "11113111"},
                  {U'▐', 3, 1}},
        // A dotted line (two pixels on, two off) shows as a dashed line.
        BlockCase{"dottedLineShows",
                  {"11311111", "11311111", "11111111", "11111111", "11311111", "11311111", "11111111", "11111111"},
                  {kDashedLineGlyph, 3, 1}},
        // So does its last dash at the foot of the strip.
        BlockCase{"lastDashShows",
                  {"11111131", "11111131", "11111111", "11111111", "11111111", "11111111", "11111111", "11111111"},
                  {kDashedLineGlyph, 3, 1}},
        // Beside a third colour (the strip's edge) the quadrants decide.
        BlockCase{"dottedLineAtTheStripsEdge",
                  {"22222222", "22222222", "11311111", "11311111", "11111111", "11111111", "11311111", "11311111"},
                  {U'▛', 2, 1}},
        // Two pixel columns are no dotted line.
        BlockCase{"twoColumnsAreNoLine",
                  {"11331111", "11331111", "11111111", "11111111", "11331111", "11331111", "11111111", "11111111"},
                  {U'▌', 3, 1}},
        // A single stray pixel does not.
        BlockCase{"strayPixelHidden",
                  {"11111111", "11111111", "11111111", "11111111", "11111111", "11111131", "11111111", "11111111"},
                  {U' ', 1, 1}},
        // Equal counts: the lower colour number is the background.
        BlockCase{"equalHalves",
                  {"44442222", "44442222", "44442222", "44442222", "44442222", "44442222", "44442222", "44442222"},
                  {U'▌', 4, 2}},
        // A third colour counts for neither: the bottom right quadrant holds
        // 8 yellow pixels, 6 of colour 3 and 2 of colour 1, and shows colour 3.
        BlockCase{"thirdColourIgnored",
                  {"33331111", "33331111", "33331111", "33331111", "1111EE33", "1111EE33", "1111E3E1", "1111EE13"},
                  {U'▚', 3, 1}},
        // An even checkerboard: every quadrant ties and takes the second colour.
        BlockCase{"checkerboard",
                  {"19191919", "91919191", "19191919", "91919191", "19191919", "91919191", "19191919", "91919191"},
                  {U' ', 9, 9}}),
    [](const testing::TestParamInfo<BlockCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace vornak
