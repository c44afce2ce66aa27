// The built vornak20.pic: the pictures of assets/rower_pictures.txt, in the
// form the program reads, and fit for the places the workout draws them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "picture_art/picture_art.h"
#include "picture_art/pixel_picture.h"
#include "platform/graphics/blit.h"
#include "platform/graphics/image_block.h"
#include "screens/course_display.h"
#include "screens/course_strip.h"
#include "storage/picture_fields.h"
#include "storage/rower_image_file.h"
#include "support/pc_fixture.h"
#include "support/program_run.h"
#include "training/internal/training_tables.h"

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
  LoadRowerImages(a, b, 500, RealFileSystem());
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
    EXPECT_LE(ImageBlockBytes(picture.width, picture.height), kRowerImageBytes) << name;
    EXPECT_EQ(std::count(picture.values.begin(), picture.values.end(), kStripAttribute), 0) << name;
    EXPECT_GT(std::count_if(picture.values.begin(), picture.values.end(), [](std::uint8_t v) { return v != 0; }), 100)
        << name;
  }
  EXPECT_NE(FindPicture(art_, "A")->stored.values, FindPicture(art_, "B")->stored.values);
}

// The file as the program reads it, drawn where the workout draws it: at
// x 0 and at every place a stroke reaches, for every level and every rate the
// editor takes, out to x 608 (level 2 at rate 5). Each picture goes on and
// off again, as the workout blits it; a picture that left the strip would
// end the program.
TEST_F(BuiltPictures, StayOnTheStripAtEveryPlaceTheWorkoutDrawsThem) {
  test::ScratchDirectory directory;
  std::filesystem::copy_file(picture_file_, kRowerImageFileName, std::filesystem::copy_options::overwrite_existing);
  RowerImage a{}, b{};
  LoadRowerImages(a, b, 500, RealFileSystem());
  TrainingTables tables;
  FillTables(tables);
  double farthest = 0;
  std::set<int> pixels;  // the places drawn, as the blit rounds them
  for (std::int16_t level = 1; level <= 10; ++level) {
    std::int16_t repetitions = 0;
    float work = 0;
    std::int16_t rest = 0;
    DeriveWorkout(tables, level, repetitions, work, rest);
    test::PcFixture fixture;
    Pc& pc = fixture.pc();
    DrawCourse(pc, 42, 610, repetitions, b);
    for (std::int16_t rate = 5; rate <= 30; ++rate) {
      const float strokesReal = static_cast<float>(rate) * work;
      const double step = 570.0 / (repetitions * static_cast<double>(strokesReal));
      const auto strokes = static_cast<int>(std::nearbyint(strokesReal));
      double x = 0;
      for (int stroke = 0; stroke <= repetitions * strokes; ++stroke) {
        if (stroke > 0) x += step;
        // Each place once: the blit rounds to the same pixel every time.
        if (!pixels.insert(static_cast<int>(std::nearbyint(static_cast<float>(x)))).second) continue;
        for (const RowerImage* image : {&a, &b}) {
          ASSERT_NO_THROW(BlitImage(pc, static_cast<float>(x), course_strip::kRowerTop, *image))
              << level << " " << rate << " at " << x;
          BlitImage(pc, static_cast<float>(x), course_strip::kRowerTop, *image);
        }
      }
      farthest = std::max(farthest, x);
    }
  }
  EXPECT_NEAR(farthest, 608.0, 0.001);
}

}  // namespace
}  // namespace vornak
