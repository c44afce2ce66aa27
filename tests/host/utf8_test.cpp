#include "host/utf8.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "host/cp437.h"

namespace vornak {
namespace {

// The whole of `bytes` read step by step, as "U+XXXX" for a character and
// "bad N" for a malformed sequence of N bytes, separated by spaces.
std::string Steps(std::string_view bytes) {
  std::string steps;
  while (!bytes.empty()) {
    const Utf8Step step = DecodeUtf8(bytes);
    if (step.length == 0 || step.length > bytes.size())
      return steps + " (a step of " + std::to_string(step.length) + ")";
    if (!steps.empty()) steps += ' ';
    if (step.valid) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(step.character));
      steps += code;
    } else {
      steps += "bad " + std::to_string(step.length);
    }
    bytes.remove_prefix(step.length);
  }
  return steps;
}

struct Utf8Case {
  const char* what;
  std::string_view bytes;
  const char* steps;
};

// A malformed sequence spans the bytes that could still have begun a
// character, so that what follows is read anew and never lost.
TEST(Utf8, EveryFormAndEveryFault) {
  using namespace std::string_view_literals;
  const Utf8Case cases[] = {
      // Characters of one to four bytes, at the ends of each length's range.
      {"ASCII", "Ab1", "U+0041 U+0062 U+0031"},
      {"NUL", "\0"sv, "U+0000"},
      {"DEL", "\x7F", "U+007F"},
      {"two bytes, lowest", "\xC2\x80", "U+0080"},
      {"two bytes", "\xC3\xA9", "U+00E9"},
      {"two bytes, highest", "\xDF\xBF", "U+07FF"},
      {"three bytes, lowest", "\xE0\xA0\x80", "U+0800"},
      {"three bytes", "\xE2\x96\x91", "U+2591"},
      {"three bytes, just below the surrogates", "\xED\x9F\xBF", "U+D7FF"},
      {"three bytes, just above the surrogates", "\xEE\x80\x80", "U+E000"},
      {"three bytes, highest", "\xEF\xBF\xBF", "U+FFFF"},
      {"four bytes, lowest", "\xF0\x90\x80\x80", "U+10000"},
      {"four bytes", "\xF0\x9F\x98\x80", "U+1F600"},
      {"four bytes, highest", "\xF4\x8F\xBF\xBF", "U+10FFFF"},
      // Stray continuation bytes and bytes that begin nothing.
      {"a stray continuation byte", "a\x80z", "U+0061 bad 1 U+007A"},
      {"the highest continuation byte alone", "\xBF", "bad 1"},
      {"C0, C1, F5, F8, FE and FF", "\xC0\xC1\xF5\xF8\xFE\xFF", "bad 1 bad 1 bad 1 bad 1 bad 1 bad 1"},
      // Overlong forms: every byte on its own.
      {"overlong two bytes", "\xC0\xAF", "bad 1 bad 1"},
      {"overlong two bytes, highest", "\xC1\xBF", "bad 1 bad 1"},
      {"overlong three bytes", "\xE0\x80\xAF", "bad 1 bad 1 bad 1"},
      {"overlong three bytes, highest", "\xE0\x9F\xBF", "bad 1 bad 1 bad 1"},
      {"overlong four bytes", "\xF0\x80\x80\xAF", "bad 1 bad 1 bad 1 bad 1"},
      {"overlong four bytes, highest", "\xF0\x8F\xBF\xBF", "bad 1 bad 1 bad 1 bad 1"},
      {"overlong forms, then a letter", "\xC0\xAF\xE0\x80\xAFz", "bad 1 bad 1 bad 1 bad 1 bad 1 U+007A"},
      // Surrogates and what lies beyond U+10FFFF.
      {"the lowest surrogate", "\xED\xA0\x80z", "bad 1 bad 1 bad 1 U+007A"},
      {"the highest surrogate", "\xED\xBF\xBF", "bad 1 bad 1 bad 1"},
      {"just beyond U+10FFFF", "\xF4\x90\x80\x80z", "bad 1 bad 1 bad 1 bad 1 U+007A"},
      {"far beyond U+10FFFF", "\xF7\xBF\xBF\xBF", "bad 1 bad 1 bad 1 bad 1"},
      // Sequences cut short by the end, or by a byte that does not fit.
      {"two bytes cut by the end", "a\xC3", "U+0061 bad 1"},
      {"three bytes cut by the end", "\xE2\x96", "bad 2"},
      {"four bytes cut by the end", "\xF0\x9F\x98", "bad 3"},
      {"three bytes cut by a letter", "\xE2\x96z", "bad 2 U+007A"},
      {"four bytes cut by a space", "\xF0\x9F ", "bad 2 U+0020"},
      {"two bytes cut by a first byte", "\xC3\xC3\xA9", "bad 1 U+00E9"},
      {"four bytes cut by a four-byte character", "\xF0\x9F\x98\xF0\x9F\x98\x80", "bad 3 U+1F600"},
  };
  for (const Utf8Case& c : cases) EXPECT_EQ(Steps(c.bytes), c.steps) << c.what;
}

TEST(Utf8, NoBytesAreNoStep) {
  const Utf8Step step = DecodeUtf8(std::string_view());
  EXPECT_FALSE(step.valid);
  EXPECT_EQ(step.length, 0u);
}

// The decoder reads back every character the encoder writes.
TEST(Utf8, ReadsBackWhatTheEncoderWrites) {
  for (const char32_t character :
       {U'\0', U'~', U'\u0080', U'\u07FF', U'\u0800', U'\uD7FF', U'\uE000', U'\uFFFF', U'\U00010000', U'\U0010FFFF'}) {
    std::string bytes;
    AppendUtf8(bytes, character);
    const Utf8Step step = DecodeUtf8(bytes);
    EXPECT_TRUE(step.valid) << static_cast<unsigned>(character);
    EXPECT_EQ(step.character, character);
    EXPECT_EQ(step.length, bytes.size());
  }
}

}  // namespace
}  // namespace vornak
