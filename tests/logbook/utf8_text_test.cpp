#include "logbook/utf8_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace vornak {
namespace {

// How the log's texts are read: whether a name may stand in the log (clean:
// well-formed and without a control character), its characters for the
// view, the same for an ASCII-only output, and the columns it takes. Text
// that is not UTF-8 gives a U+FFFD for each malformed sequence (host/utf8.h
// finds them) and never a character the bytes do not hold.
TEST(Utf8Text, CleanTextAndWhatIsReadOfText) {
  using namespace std::string_view_literals;
  struct Case {
    const char* what;
    std::string_view text;
    bool clean;
    std::u32string characters;
    std::string ascii;
  };
  const Case cases[] = {
      {"ASCII", "Anna Berg", true, U"Anna Berg", "Anna Berg"},
      {"nothing", "", true, U"", ""},
      {"two, three and four bytes", "\xC3\xA4\xE2\x99\xA5\xF0\x9F\x98\x80", true, U"\u00E4\u2665\U0001F600", "???"},
      {"the last character", "\xF4\x8F\xBF\xBF", true, U"\U0010FFFF", "?"},
      {"no-break space, the first after C1", "\xC2\xA0", true, U"\u00A0", "?"},
      {"a C0 control", "Anna\x1B[2J", false, U"Anna\x1B[2J", "Anna\x1B[2J"},
      {"NUL", "A\0B"sv, false, std::u32string(U"A\0B", 3), std::string("A\0B", 3)},
      {"DEL", "\x7F", false, U"\x7F", "\x7F"},
      {"a C1 control", "\xC2\x85", false, U"\u0085", "?"},
      {"a lead byte cut by the end", "Anna \xC3", false, U"Anna \uFFFD", "Anna ?"},
      {"three bytes cut by a letter", "\xE2\x99z", false, U"\uFFFDz", "?z"},
      {"a stray continuation byte", "a\x80z", false, U"a\uFFFDz", "a?z"},
      {"an overlong slash", "\xC0\xAF", false, U"\uFFFD\uFFFD", "??"},
      {"an overlong NUL of three bytes", "\xE0\x80\x80", false, U"\uFFFD\uFFFD\uFFFD", "???"},
      {"a surrogate", "\xED\xA0\x80", false, U"\uFFFD\uFFFD\uFFFD", "???"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", false, U"\uFFFD\uFFFD\uFFFD\uFFFD", "????"},
      {"a byte that begins nothing", "\xFFz", false, U"\uFFFDz", "?z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(IsCleanUtf8(c.text), c.clean);
    EXPECT_EQ(Utf8Characters(c.text), c.characters);
    EXPECT_EQ(AsciiOnly(c.text), c.ascii);
    EXPECT_EQ(CharacterCount(c.text), c.characters.size());
  }
}

}  // namespace
}  // namespace vornak
