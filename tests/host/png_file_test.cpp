/*
 * Takes images through PNG files in a directory of the test's own. WritePng and ReadPng are
 * checked against each other, then each alone: the written header byte by byte, and reading with
 * files that libpng's simplified API wrote in other formats. Both return false on failure and put
 * the reason in the error string, whose wording the last test checks.
 */
#include "host/png/png_file.h"

#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/pc_palette.h"

namespace vornak {
namespace {

// The directory carries the test's name, so tests of this fixture do not touch each other's files.
// SetUp removes it first, as a run that was cut off may have left files there.
class PngFile : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = std::filesystem::path(::testing::TempDir()) /
                 ("png_file_test_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(directory_);
    std::filesystem::create_directories(directory_);
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }

  std::string Path(const std::string& name) const { return (directory_ / name).string(); }

  std::filesystem::path directory_;
};

// Every colour, in stripes that change along both axes.
IndexedImage AllColours(int width, int height) {
  IndexedImage image{.width = width, .height = height, .colours = {}};
  for (int y = 0; y < height; ++y) {
    // The colour moves on every 7 pixels across and every row down: x = 14, y = 3 gives 2 + 3 = 5.
    for (int x = 0; x < width; ++x) image.colours.push_back(static_cast<std::uint8_t>((x / 7 + y) % 16));
  }
  return image;
}

TEST_F(PngFile, WriteThenReadGivesTheSameImage) {
  // The 3 x 1 image has an odd width: at 4 bits a pixel its row ends in the middle of a byte. Each
  // image also replaces the file of the one before.
  for (const IndexedImage& image : {AllColours(640, 200), AllColours(640, 400), AllColours(3, 1)}) {
    SCOPED_TRACE(image.height);
    std::string error;
    ASSERT_TRUE(WritePng(Path("shot.png"), image, error)) << error;
    IndexedImage back;
    ASSERT_TRUE(ReadPng(Path("shot.png"), back, error)) << error;
    EXPECT_EQ(back.width, image.width);
    EXPECT_EQ(back.height, image.height);
    EXPECT_EQ(back.colours, image.colours);
  }
}

TEST_F(PngFile, WritesA4BitPalettedFile) {
  std::string error;
  ASSERT_TRUE(WritePng(Path("shot.png"), AllColours(640, 200), error)) << error;
  std::ifstream in(Path("shot.png"), std::ios::binary);
  // The 8 bytes of the signature and 4 of the chunk's length come before the type at 12. Width and
  // height take 16 to 23, which puts the bit depth at 24 and the colour type at 25.
  std::array<char, 26> header{};
  in.read(header.data(), header.size());
  EXPECT_EQ(std::string(header.data() + 12, 4), "IHDR");
  EXPECT_EQ(header[24], 4);  // bit depth
  EXPECT_EQ(header[25], 3);  // colour type: palette
}

// Another program's screenshot: true colour or grey, with or without alpha.
void WriteForeignPng(const std::string& path, png_uint_32 format, const std::vector<std::uint8_t>& pixels, int width) {
  // libpng wants the structure zeroed and its version set before the call. The row stride of 0
  // passed below means rows packed without gaps.
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(width);
  png.height = 1;
  png.format = format;
  ASSERT_NE(png_image_write_to_file(&png, path.c_str(), 0, pixels.data(), 0, nullptr), 0) << png.message;
}

TEST_F(PngFile, ReadsOtherKindsOfPngAsPaletteColours) {
  struct Case {
    const char* name;
    png_uint_32 format;
    std::vector<std::uint8_t> pixels;
    std::vector<std::uint8_t> colours;
  };
  // Colours need not match the palette exactly: 0xFE, 0xFE, 0x56 lies next to yellow 0xFF, 0xFF,
  // 0x55 and gives 14. The grey bytes are levels, not colour numbers, so 0xAA becomes 7.
  const Case cases[] = {
      {"RGB", PNG_FORMAT_RGB, {0xAA, 0x55, 0x00, 0x55, 0xFF, 0xFF, 0xFE, 0xFE, 0x56}, {6, 11, 14}},
      {"RGBA", PNG_FORMAT_RGBA, {0x00, 0x00, 0xAA, 0xFF, 0xFF, 0x55, 0xFF, 0xFF}, {1, 13}},
      {"grey", PNG_FORMAT_GRAY, {0x00, 0x55, 0xAA, 0xFF}, {0, 8, 7, 15}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One expected colour for each pixel, so their count is the width of the single row.
    WriteForeignPng(Path("foreign.png"), c.format, c.pixels, static_cast<int>(c.colours.size()));
    IndexedImage image;
    std::string error;
    ASSERT_TRUE(ReadPng(Path("foreign.png"), image, error)) << error;
    EXPECT_EQ(image.width, static_cast<int>(c.colours.size()));
    EXPECT_EQ(image.height, 1);
    EXPECT_EQ(image.colours, c.colours);
  }
}

TEST_F(PngFile, FailuresGiveErrors) {
  std::string error;
  const std::string unwritable = Path("no/such/dir/shot.png");
  // WritePng does not create missing directories.
  EXPECT_FALSE(WritePng(unwritable, AllColours(4, 4), error));
  EXPECT_EQ(error, "cannot write " + unwritable + " (No such file or directory)");

  IndexedImage badColour = AllColours(4, 4);
  // 16 is the first number that does not fit in 4 bits.
  badColour.colours[5] = 16;
  EXPECT_FALSE(WritePng(Path("bad.png"), badColour, error));
  EXPECT_EQ(error, "cannot write " + Path("bad.png") + " (colour number 16 is outside 0 to 15)");

  IndexedImage wrongSize = AllColours(4, 4);
  wrongSize.colours.pop_back();
  EXPECT_FALSE(WritePng(Path("bad.png"), wrongSize, error));
  EXPECT_NE(error.find("15 pixels for 4 x 4"), std::string::npos) << error;
  EXPECT_FALSE(WritePng(Path("bad.png"), IndexedImage{}, error));
  EXPECT_NE(error.find("empty"), std::string::npos) << error;

  IndexedImage image;
  EXPECT_FALSE(ReadPng(Path("missing.png"), image, error));
  // Finding the text at position 0 means that the error starts with it; the reason in the brackets
  // is left open.
  EXPECT_EQ(error.rfind("cannot read " + Path("missing.png") + " (", 0), 0u) << error;

  std::ofstream(Path("text.png")) << "not a picture\n";
  EXPECT_FALSE(ReadPng(Path("text.png"), image, error));
  EXPECT_EQ(error.rfind("cannot read " + Path("text.png") + " (", 0), 0u) << error;

  ASSERT_TRUE(WritePng(Path("whole.png"), AllColours(640, 200), error)) << error;
  const auto size = std::filesystem::file_size(Path("whole.png"));
  std::filesystem::copy_file(Path("whole.png"), Path("cut.png"));
  // Half the file still begins with a valid signature, so the failure has to come from reading on,
  // not from a look at the first bytes.
  std::filesystem::resize_file(Path("cut.png"), size / 2);
  EXPECT_FALSE(ReadPng(Path("cut.png"), image, error));
  EXPECT_EQ(error.rfind("cannot read " + Path("cut.png") + " (", 0), 0u) << error;
}

}  // namespace
}  // namespace vornak
