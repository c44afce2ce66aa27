/*
 * Checks the way of a picture from its text form to the words of an image block and back.
 * ParsePictureArt turns a legend and rows of characters into pixel values, EncodeImageBlock packs
 * such values into bit planes, and DecodeImageBlock must return them unchanged. The parser tests
 * share one legend, while the block tests build their input by hand, so a parser mistake cannot
 * hide a packing mistake.
 */
#include "picture_art/picture_art.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "picture_art/pixel_picture.h"
#include "platform/graphics/image_block.h"

namespace vornak {
namespace {

// Shown colours chosen so that the stored values are 15, 0, 1, 2 and 8.
constexpr const char* kLegend =
    "# a comment\r\n"
    "colour . 1 the strip\n"
    "colour Y 14\n"
    "colour z 0\n"
    "colour c 3\n"
    "colour b 9\n";

// The strip's colour is 1, so Y is stored as 14 ^ 1 = 15, z as 0 ^ 1 = 1, c as 3 ^ 1 = 2, b as 9 ^
// 1 = 8 and the strip itself as 0. The mixed line ends show that a carriage return does not count
// as a pixel.
TEST(PictureArt, StoresEachColourExclusiveOrTheStrip) {
  const PictureArt art = ParsePictureArt(std::string(kLegend) +
                                         "\n"
                                         "image A\n"
                                         "Y.......z\r\n"
                                         ".c.....b.\n"
                                         "\n"
                                         "image B\n"
                                         "Y\n");
  ASSERT_EQ(art.error, "");
  ASSERT_EQ(art.pictures.size(), 2u);
  const PixelPicture& a = FindPicture(art, "A")->stored;
  EXPECT_EQ(a.width, 9);
  EXPECT_EQ(a.height, 2);
  EXPECT_EQ(a.values, (std::vector<std::uint8_t>{15, 0, 0, 0, 0, 0, 0, 0, 1, 0, 2, 0, 0, 0, 0, 0, 8, 0}));
  EXPECT_EQ(FindPicture(art, "B")->stored.values, std::vector<std::uint8_t>{15});
  EXPECT_EQ(FindPicture(art, "C"), nullptr);
}

// Per pixel row the planes 1, 2, 4, 8 in turn, each ceil(9 / 8) = 2 bytes,
// the leftmost pixel in bit 7, two bytes to a word, the low one first.
TEST(PictureArt, EncodesTheImageBlockLayout) {
  PixelPicture picture{9, 2, {15, 0, 0, 0, 0, 0, 0, 0, 1, 0, 2, 0, 0, 0, 0, 0, 8, 0}};
  const RowerImage block = EncodeImageBlock(picture);
  const std::vector<std::int16_t> expected = {9, 2,
                                              // row 0: plane 1 has pixels 0 and 8, planes 2, 4 and 8 pixel 0
                                              static_cast<std::int16_t>(0x8080), 0x0080, 0x0080, 0x0080,
                                              // row 1: plane 2 has pixel 1, plane 8 pixel 7
                                              0x0000, 0x0040, 0x0000, 0x0001};
  EXPECT_EQ(std::vector<std::int16_t>(block.begin(), block.begin() + 10), expected);
  // The size is 4 bytes for width and height plus 2 rows x 4 planes x 2 bytes = 20, which are the
  // ten words compared above; the words after them must be zero.
  EXPECT_EQ(std::count(block.begin() + 10, block.end(), 0), 490);
  EXPECT_EQ(ImageBlockBytes(9, 2), 20u);
  EXPECT_EQ(DecodeImageBlock(block).values, picture.values);
}

TEST(PictureArt, ABlockAskingForTooMuchDecodesEmpty) {
  RowerImage block{};
  block[0] = 32;
  block[1] = 63;  // 4 + 63 x 16 = 1012 bytes
  EXPECT_EQ(DecodeImageBlock(block).width, 0);
  // 4 + 62 x 16 = 996 bytes still decodes, although the parser refuses pictures higher than 47
  // rows.
  block[1] = 62;
  EXPECT_EQ(DecodeImageBlock(block).height, 62);
}

struct ArtErrorCase {
  std::string pictures;  // after the legend, which takes lines 1 to 6
  std::string error;
};

TEST(PictureArt, MistakesAreReportedWithTheirLine) {
  const std::string wide(33, '.');
  std::string high;
  for (int i = 0; i < 48; ++i) high += "..\n";
  for (const ArtErrorCase& c : {
           ArtErrorCase{"image A\n...\n..\n", "line 9: the row is 2 pixels, the rows above 3"},
           ArtErrorCase{"image A\n.x.\n", "line 8: no colour for 'x'"},
           ArtErrorCase{"image A\n" + wide + "\n", "line 8: wider than 32 pixels"},
           ArtErrorCase{"image A\n" + high, "line 55: higher than 47 rows"},
           ArtErrorCase{"colour Y 2\n", "line 7: colour Y given twice"},
           ArtErrorCase{"colour q 16\n", "line 7: the colour must be 0 to 15"},
           ArtErrorCase{"colour # 3\n", "line 7: the character must be printable, not #"},
           ArtErrorCase{"image A\n\n", "line 8: image A has no rows"},
           ArtErrorCase{"image A\n.\n\nimage A\n.\n", "line 10: image A given twice"},
           ArtErrorCase{"picture A\n", "line 7: expected colour, image or a comment"},
       }) {
    EXPECT_EQ(ParsePictureArt(kLegend + c.pictures).error, c.error) << c.pictures;
  }
}

}  // namespace
}  // namespace vornak
