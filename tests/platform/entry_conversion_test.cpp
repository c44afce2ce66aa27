/*
 * Feeds typed lines to the text and the 16-bit integer conversion and compares the results with
 * tables of expected outcomes. A text case expects either a text or nothing. An integer case is
 * built by Good, Bad, Overflow or Mismatch, so the helper chosen in a table states the outcome,
 * and one parameterised test checks it against the returned entry. The tables are grouped by rule,
 * so a new rule can usually be covered by one more table entry. The last test runs random bytes
 * through both conversions and checks that the integer result is one of the permitted kinds.
 */
#include "platform/console/entry_conversion.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/program_end.h"
#include "support/case_names.h"

namespace vornak {
namespace {

using namespace std::string_literals;

struct TextCase {
  std::string line;
  std::optional<std::string> text;  // nothing: a bad entry
};

class TextEntry : public testing::TestWithParam<TextCase> {};

// GoogleTest accepts only unique names of letters, digits and underscores for parameterised tests.
// The lines hold quotes, spaces and raw bytes, so they can't serve as names directly.
std::string LineName(const testing::TestParamInfo<TextCase>& c) { return test::CaseName(c.index, c.param.line); }

// Both sides are optionals, so an accepted empty text and a refused line stay distinct: "" is not
// equal to nothing.
TEST_P(TextEntry, ConvertsByTheTextRules) { EXPECT_EQ(ConvertTextEntry(GetParam().line), GetParam().text); }

// Spaces at both ends go and inner ones stay. A comma outside quotes refuses the whole line, even
// as its last character, and a quote further inside gives it no shelter, so a"b,c" is refused. The
// s suffix on the byte case is needed because a plain literal would end at its leading zero byte.
INSTANTIATE_TEST_SUITE_P(Unquoted, TextEntry,
                         testing::Values(TextCase{"", ""}, TextCase{"    ", ""}, TextCase{"  abc  ", "abc"},
                                         TextCase{"Joe Smith", "Joe Smith"}, TextCase{"MiXeD", "MiXeD"},
                                         // A quote that does not open the text is an ordinary character.
                                         TextCase{"ab\"cd\"", "ab\"cd\""},
                                         // Only code 32 is trimmed; other bytes are kept as they are.
                                         TextCase{"\t x \t", "\t x \t"}, TextCase{"\0\x82\xff "s, "\0\x82\xff"s},
                                         TextCase{"a,b", std::nullopt}, TextCase{"abc,", std::nullopt},
                                         TextCase{",", std::nullopt}, TextCase{"  ,abc", std::nullopt},
                                         TextCase{"a\"b,c\"", std::nullopt}),
                         LineName);

// Spaces outside the quotes are dropped and those inside are kept, as are commas. After the
// closing quote only spaces may follow, so another comma, letter or quote refuses the line. Two
// quotes in a row are no escape for one: "ab"" is bad.
INSTANTIATE_TEST_SUITE_P(Quoted, TextEntry,
                         testing::Values(TextCase{"\"a,b\"", "a,b"}, TextCase{"  \" a, b \"  ", " a, b "},
                                         TextCase{"\"\"", ""},
                                         // Without a closing quote the text runs to the end of the line, spaces kept.
                                         TextCase{"\"abc  ", "abc  "}, TextCase{"\"", ""},
                                         TextCase{"\"ab\"c", std::nullopt}, TextCase{"\"ab\",", std::nullopt},
                                         TextCase{"\"ab\" \"cd\"", std::nullopt}, TextCase{"\"ab\"\"", std::nullopt}),
                         LineName);

// An expected integer outcome. Three kinds share two fields: ok is true for a number, ok is false
// with an empty failure for a bad entry, and ok is false with a message for an overflow or a type
// mismatch.
struct IntegerCase {
  std::string line;
  bool ok;
  std::int16_t value;
  std::string_view failure;
};

// Value comes last in the call but third in the braces, which follow the order of the fields. The
// failure stays empty here, which the test also checks for accepted lines.
IntegerCase Good(std::string line, std::int16_t value) { return {std::move(line), true, value, {}}; }
// The empty failure is what tells a bad entry from the two failures with a message. The 0 is a
// filler that the test does not compare.
IntegerCase Bad(std::string line) { return {std::move(line), false, 0, {}}; }
IntegerCase Overflow(std::string line) { return {std::move(line), false, 0, message::kOverflow}; }
IntegerCase Mismatch(std::string line) { return {std::move(line), false, 0, message::kTypeMismatch}; }

class IntegerEntryTable : public testing::TestWithParam<IntegerCase> {};

std::string EntryName(const testing::TestParamInfo<IntegerCase>& c) { return test::CaseName(c.index, c.param.line); }

// The value is compared only for accepted lines, so these tables demand nothing of the value left
// in a failed entry. The quoted line is added to each message to show leading and trailing spaces.
TEST_P(IntegerEntryTable, ConvertsByTheIntegerRules) {
  const IntegerCase& c = GetParam();
  const IntegerEntry entry = ConvertIntegerEntry(c.line);
  EXPECT_EQ(entry.ok, c.ok) << '"' << c.line << '"';
  EXPECT_EQ(entry.failure, c.failure) << '"' << c.line << '"';
  if (c.ok) {
    EXPECT_EQ(entry.value, c.value) << '"' << c.line << '"';
  }
}

// Spaces inside a decimal number are ignored, so "1 2" is 12 and "1 . 5" is 1.5, which rounds to
// 2. Rounding comes after the exponent is applied: 12345678E-4 is 1234.5678 and gives 1235.
INSTANTIATE_TEST_SUITE_P(Decimal, IntegerEntryTable,
                         testing::Values(Good("-7", -7), Good(" 42 ", 42), Good("+42", 42), Good("1 2", 12),
                                         Good("- 5", -5), Good("1 . 5", 2), Good("5.", 5), Good("32767", 32767),
                                         Good("-32768", -32768), Good("-0", 0), Good("000000000000000000000012", 12),
                                         Good("0.1E1", 1), Good("12345678E-4", 1235), Good("3.2767E4", 32767)),
                         EntryName);

// Halves go to the even neighbour: 12.5 gives 12 and 13.5 gives 14. Range is judged after
// rounding, so -32768.5 still fits as -32768. Precision matters near a half: 32767.4999 has nine
// digits and stays below 32767.5 as a double, while a single would hold it as 32767.5 and round it
// out of range.
INSTANTIATE_TEST_SUITE_P(Rounding, IntegerEntryTable,
                         testing::Values(Good("2.5", 2), Good("12.5", 12), Good("13.5", 14), Good("-2.5", -2),
                                         Good(".5", 0), Good("1.5", 2), Good("-.5", 0), Good("0.5000001", 1),
                                         Good("250E-2", 2), Good("32767.49", 32767), Good("-32768.5", -32768),
                                         // More than 7 digits read as a double, "!" forces a single-precision real.
                                         Good("1.49999999", 1), Good("1.49999999!", 2), Good("32767.4999", 32767),
                                         // Beyond double precision the digits already round to 1.5.
                                         Good("1.4999999999999999999999", 2)),
                         EntryName);

// E and D, in either case, introduce an exponent, and spaces may stand around its sign. Exponents
// too long for any integer type must still give a result: a zero mantissa stays 0 with a huge
// positive exponent, and a huge negative exponent brings 1 down to 0.
INSTANTIATE_TEST_SUITE_P(Exponent, IntegerEntryTable,
                         testing::Values(Good("1E2", 100), Good("1e2", 100), Good("1D2", 100), Good("1d2", 100),
                                         Good("1E+2", 100), Good("1 E 2", 100), Good("1E - 2 ", 0), Good("5E-1", 0),
                                         Good("15e-1", 2),
                                         // An exponent letter without digits is the exponent 0.
                                         Good("1E", 1), Good("1E-", 1), Good("1E+ ", 1),
                                         // Tiny magnitudes are 0, whatever the exponent's size.
                                         Good("1E-50", 0), Good("1D-400", 0), Good("1E-99999999999999999999", 0),
                                         Good("0E99999999999999999999", 0), Good("00000.0000E5", 0)),
                         EntryName);

// A sign, a point, a base prefix or a type character with no digits counts as 0, not as a bad
// entry. An empty line or one of spaces gives 0 too.
INSTANTIATE_TEST_SUITE_P(NoDigits, IntegerEntryTable,
                         testing::Values(Good("", 0), Good("    ", 0), Good("+", 0), Good("-", 0), Good(".", 0),
                                         Good("+.", 0), Good(" - . ", 0), Good("&", 0), Good("&H", 0), Good("&o", 0),
                                         Good("%", 0), Good("-%", 0), Good("#", 0), Good("&H!", 0)),
                         EntryName);

// Digits after & fill a 16-bit pattern that is then read as signed: &HFFFF is 65535 - 65536 = -1,
// and &100000 is octal 32768, giving -32768. Leading zeros don't count towards the 16 bits. E is a
// hex digit here, so &H1E5 is 256 + 224 + 5 = 485. Without a letter the base is 8.
INSTANTIATE_TEST_SUITE_P(HexAndOctal, IntegerEntryTable,
                         testing::Values(Good("&HFFFF", -1), Good("&hff", 255), Good("&H8000", -32768),
                                         Good("&H7FFF", 32767), Good("&H0000FFFF", -1), Good("&HfFfF", -1),
                                         Good("&H1E5", 485), Good("  &H10  ", 16), Good("&O17", 15), Good("&o17", 15),
                                         Good("&17", 15), Good("&177777", -1), Good("&100000", -32768),
                                         Overflow("&H10000"), Overflow("&200000"),
                                         Overflow("&HFFFFFFFFFFFFFFFFFFFFFFFF"), Overflow("&H10000%")),
                         EntryName);

// With % the number must be a whole one in range, written without point or exponent: 1.% is a
// mismatch although its value is 1. With & a point or exponent is a mismatch as well, but a whole
// number out of range is an overflow, so 40000% and 40000& fail differently.
INSTANTIATE_TEST_SUITE_P(TypeCharacters, IntegerEntryTable,
                         testing::Values(Good("12%", 12), Good("12&", 12), Good("12!", 12), Good("12#", 12),
                                         Good("12 % ", 12), Good("-32768%", -32768), Good("32767%", 32767),
                                         Good("&HFFFF%", -1), Good("&HFF&", 255), Good("2.5!", 2), Good("1.5#", 2),
                                         Good("1E2!", 100), Good("1E2#", 100), Good("1D2!", 100), Mismatch("40000%"),
                                         Mismatch("-32769%"), Mismatch("1.5%"), Mismatch("1.%"), Mismatch(".%"),
                                         Mismatch("1E2%"), Mismatch("1E%"), Mismatch("1E2&"), Mismatch("1.5&"),
                                         Mismatch("99999999999999999999%"), Mismatch("1E400%"), Overflow("40000&"),
                                         Overflow("40000!"), Overflow("40000#")),
                         EntryName);

// Decimal numbers don't wrap as hex ones do: 65535 overflows while &HFFFF is -1. 32767.5 is a tie
// that goes to the even 32768, one past the largest value.
INSTANTIATE_TEST_SUITE_P(Overflows, IntegerEntryTable,
                         testing::Values(Overflow("40000"), Overflow("32768"), Overflow("-32769"), Overflow("32767.5"),
                                         Overflow("-32768.51"), Overflow("1E5"), Overflow("65535"), Overflow("1E40"),
                                         Overflow("1E40!"), Overflow("-1E39"), Overflow("1D400"),
                                         Overflow("1E99999999999999999999"), Overflow("32767.5#"),
                                         Overflow("3.4028235E38"), Overflow("1.8D308")),
                         EntryName);

// Form is judged over the whole line before size, so twenty nines followed by x are a bad entry
// and no overflow. Spaces are tolerated between decimal digits but not within a hex number, and no
// sign may precede &. A tab is not a space here.
INSTANTIATE_TEST_SUITE_P(BadEntries, IntegerEntryTable,
                         testing::Values(Bad("12x"), Bad("1,2"), Bad("abc"), Bad("12 x"), Bad("1.2.3"), Bad("--5"),
                                         Bad("+-5"), Bad("5-"), Bad("E5"), Bad(".E5"), Bad("e"), Bad("-&H10"),
                                         Bad("&H1 2"), Bad("&8"), Bad("&O8"), Bad("&HG"), Bad("& H1"), Bad("&H12x"),
                                         Bad("12%%"), Bad("12%3"), Bad("1#2"), Bad("1E2.5"), Bad("1E2E3"), Bad("\t12"),
                                         Bad("12\t"), Bad("1\0"s), Bad("\xff"), Bad("12\xb0"), Bad("\"12\""),
                                         Bad("99999999999999999999x")),
                         EntryName);

// Lines of the longest length the line input holds.
INSTANTIATE_TEST_SUITE_P(LongLines, IntegerEntryTable,
                         testing::Values(Good(std::string(255, '0'), 0), Good(std::string(254, '0') + "7", 7),
                                         Good("." + std::string(254, '9'), 1),
                                         Good("0." + std::string(252, '0') + "1", 0),
                                         Good("1" + std::string(254, '0') + "E-254", 1),
                                         Overflow(std::string(255, '9')), Overflow("1" + std::string(254, '0')),
                                         Bad(std::string(254, '1') + "x"), Good(std::string(255, ' '), 0),
                                         Good("&H" + std::string(252, '0') + "1", 1)),
                         EntryName);

// Any bytes at all give one of the three outcomes.
TEST(IntegerEntry, ArbitraryBytesGiveAnOutcome) {
  // The s suffix keeps the zero byte and the two bytes after it in the alphabet. Most of the
  // characters have a meaning in numbers, so random lines often get past the first character.
  const std::string alphabet = "0123456789 +-.eEdDhHoO&%!#,x\t\"\0\x80\xff"s;
  // The constant seed gives the same 20000 lines on each run, so a failing line comes back.
  std::mt19937 random(1990);
  for (int i = 0; i < 20000; ++i) {
    // Lengths run from 0 to 39, which includes the empty line.
    std::string line(random() % 40, ' ');
    for (char& c : line) c = alphabet[random() % alphabet.size()];
    const IntegerEntry entry = ConvertIntegerEntry(line);
    if (entry.ok) {
      EXPECT_TRUE(entry.failure.empty()) << line;
    } else {
      // An empty failure means a bad entry here. Any message other than these two would be a new
      // kind of failure.
      EXPECT_TRUE(entry.failure.empty() || entry.failure == message::kOverflow ||
                  entry.failure == message::kTypeMismatch)
          << line;
    }
    // The text result is not checked. The call only has to get through the same bytes.
    ConvertTextEntry(line);
  }
}

}  // namespace
}  // namespace vornak
