/*
 * Checks that the CP437 and Unicode conversions undo each other for codes 1 to 255, and that
 * characters outside the table give no code.
 */
#include "host/cp437.h"

#include <gtest/gtest.h>

namespace vornak {
namespace {

TEST(Cp437, EveryGlyphCodeRoundTrips) {
  // Code 0 is left out: it reads as a space, as 0x20 does, so it cannot come back as itself.
  for (int code = 1; code < 256; ++code) {
    const auto byte = static_cast<std::uint8_t>(code);
    ASSERT_EQ(UnicodeToCp437(Cp437ToUnicode(byte)), byte) << code;
  }
}

TEST(Cp437, BlankGlyphAndControlCharacters) {
  EXPECT_EQ(Cp437ToUnicode(0), U' ');
  EXPECT_EQ(Cp437ToUnicode(0xDB), U'\u2588');
  EXPECT_EQ(Cp437ToUnicode(0x81), U'\u00FC');
  EXPECT_EQ(UnicodeToCp437(U'\n'), std::nullopt);
  EXPECT_EQ(UnicodeToCp437(U'\u4E00'), std::nullopt);
}

}  // namespace
}  // namespace vornak
