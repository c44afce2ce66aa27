// The built vornak20.pic: the pictures of assets/rower_pictures.txt, in the
// form the program reads, and fit for the places the workout draws them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "storage/image_block_pixels.h"
#include "storage/picture_art.h"
#include "storage/picture_fields.h"
#include "storage/rower_image_file.h"
#include "support/program_run.h"

namespace vornak {
namespace {

std::string FileText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

class BuiltPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(picture_file_)) << picture_file_ << " is missing: build vornak_pictures";
    art_ = ParsePictureArt(FileText(std::filesystem::path(VORNAK_TEST_DATA) / ".." / "assets" / "rower_pictures.txt"));
    ASSERT_EQ(art_.error, "");
  }

  std::filesystem::path picture_file_ = VORNAK_PICTURE_FILE;  // beside the program, in the build folder
  PictureArt art_;
};

TEST_F(BuiltPictures, AreAThousandNumbersOneALineWithCrLf) {
  const std::string text = FileText(picture_file_);
  std::size_t lines = 0;
  for (std::size_t at = 0; at < text.size(); ++lines) {
    const std::size_t end = text.find("\r\n", at);
    ASSERT_NE(end, std::string::npos) << "line " << lines + 1 << " lacks its CR LF";
    const std::string line = text.substr(at, end - at);
    ASSERT_FALSE(line.empty());
    ASSERT_EQ(line.find_first_not_of("-0123456789"), std::string::npos) << line;
    at = end + 2;
  }
  EXPECT_EQ(lines, 1000u);
}

TEST_F(BuiltPictures, LoadAsTheArtDrawsThem) {
  test::ScratchDirectory directory;
  std::filesystem::copy_file(picture_file_, kRowerImageFileName, std::filesystem::copy_options::overwrite_existing);
  RowerImage a{}, b{};
  LoadRowerImages(a, b, 500);
  for (const auto& [name, image] : {std::pair{"A", &a}, std::pair{"B", &b}}) {
    const ArtPicture* art = FindPicture(art_, name);
    ASSERT_NE(art, nullptr) << name;
    const PixelPicture loaded = DecodeImageBlock(*image);
    EXPECT_EQ(loaded.width, art->stored.width) << name;
    EXPECT_EQ(loaded.height, art->stored.height) << name;
    EXPECT_EQ(loaded.values, art->stored.values) << name;
  }
}

// Both fit the strip at every place the workout draws them, fit their 500
// words, and show something that stays put on the strip: no pixel becomes
// attribute 0, which would take each phase's background colour.
TEST_F(BuiltPictures, FitTheCourseStrip) {
  for (const char* name : {"A", "B"}) {
    const ArtPicture* art = FindPicture(art_, name);
    ASSERT_NE(art, nullptr) << name;
    const PixelPicture& picture = art->stored;
    EXPECT_LE(picture.width, 32) << name;
    EXPECT_LE(picture.height, 47) << name;
    EXPECT_LE(ImageBlockSize(picture.width, picture.height), kRowerImageBytes) << name;
    EXPECT_EQ(std::count(picture.values.begin(), picture.values.end(), kStripAttribute), 0) << name;
    EXPECT_GT(std::count_if(picture.values.begin(), picture.values.end(), [](std::uint8_t v) { return v != 0; }), 100)
        << name;
  }
  EXPECT_NE(FindPicture(art_, "A")->stored.values, FindPicture(art_, "B")->stored.values);
}

}  // namespace
}  // namespace vornak
