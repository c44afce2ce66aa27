#include "platform/graphics/pc_fonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "console_fonts/console_fonts.h"

namespace vornak {
namespace {

std::vector<std::uint8_t> GlyphRows(const Font& font, std::uint8_t code) {
  const std::uint8_t* glyph = font.Glyph(code);
  return {glyph, glyph + font.height};
}

bool AllRowsAre(const Font& font, std::uint8_t code, std::uint8_t value) {
  const std::vector<std::uint8_t> rows = GlyphRows(font, code);
  return std::all_of(rows.begin(), rows.end(), [value](std::uint8_t row) { return row == value; });
}

// The fonts the program has built in: the PC's glyphs at the PC's codes.
TEST(PcFonts, BuiltInFontsHoldThePcGlyphs) {
  const PcFonts& fonts = BuiltInPcFonts();
  for (const Font* font : {&fonts.graphics8x8, &fonts.text8x16}) {
    SCOPED_TRACE(font->height);
    EXPECT_TRUE(AllRowsAre(*font, 0, 0x00));
    EXPECT_TRUE(AllRowsAre(*font, 219, 0xFF));  // full block
    EXPECT_TRUE(AllRowsAre(*font, ' ', 0x00));
    EXPECT_FALSE(AllRowsAre(*font, 'A', 0x00));
    // The upper half block (223) starts full and the lower one (220) fills
    // exactly the rows it leaves blank.
    const std::vector<std::uint8_t> upper = GlyphRows(*font, 223);
    const std::vector<std::uint8_t> lower = GlyphRows(*font, 220);
    EXPECT_EQ(upper.front(), 0xFF);
    for (std::size_t row = 0; row < upper.size(); ++row) EXPECT_EQ(upper[row] ^ lower[row], 0xFF) << row;
  }
  EXPECT_EQ(fonts.graphics8x8.height, 8);
  EXPECT_EQ(fonts.text8x16.height, 16);
}

// Where two fonts first differ, as "code C row R", or "" when they are equal
// (the rows past the 256 glyphs included).
std::string FirstDifference(const Font& a, const Font& b) {
  if (a.height != b.height) return "height " + std::to_string(a.height) + " against " + std::to_string(b.height);
  const auto [at, _] = std::mismatch(a.rows.begin(), a.rows.end(), b.rows.begin());
  if (at == a.rows.end()) return "";
  const auto offset = static_cast<int>(at - a.rows.begin());
  return "code " + std::to_string(offset / a.height) + " row " + std::to_string(offset % a.height);
}

// What the build compiled in is what the font reader reads from the files of
// console-data that the build read, byte for byte. Skipped where those files
// are not there (a build folder moved to another machine).
TEST(PcFonts, BuiltInFontsEqualTheConsoleDataFiles) {
  const std::string directory = VORNAK_CONSOLE_FONTS;
  for (const char* file : {kGraphicsFontFile, kTextFontFile}) {
    if (!std::filesystem::exists(directory + "/" + file)) GTEST_SKIP() << "no " << directory << "/" << file;
  }
  std::string error;
  const std::optional<ConsoleFonts> read = LoadConsoleFonts(directory, error);
  ASSERT_TRUE(read) << error;
  const PcFonts& built = BuiltInPcFonts();
  EXPECT_EQ(FirstDifference(built.graphics8x8, read->graphics8x8), "") << kGraphicsFontFile;
  EXPECT_EQ(FirstDifference(built.text8x16, read->text8x16), "") << kTextFontFile;
}

}  // namespace
}  // namespace vornak
