#include "storage/picture_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/program_end.h"
#include "support/case_names.h"

namespace vornak {
namespace {

using namespace std::string_literals;
using Numbers = std::vector<std::int16_t>;

std::span<const std::uint8_t> BytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

PictureNumbers Read(const std::string& text, std::size_t count) { return ReadPictureNumbers(BytesOf(text), count); }

// One file of numbers, one to a line.
std::string Lines(std::size_t count, const std::string& line_end) {
  std::string text;
  for (std::size_t i = 1; i <= count; ++i)
    text += std::to_string(i % 7 == 0 ? -static_cast<int>(i) : static_cast<int>(i)) + line_end;
  return text;
}

struct FieldCase {
  std::string data;
  std::size_t count;
  Numbers values;  // when the read succeeds
  std::string_view failure = {};
};

std::ostream& operator<<(std::ostream& out, const FieldCase& c) {
  out << '"';
  for (const char ch : c.data) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte < 32 || byte > 126) {
      out << "\\x" << std::hex << static_cast<int>(byte) << std::dec;
    } else {
      out << ch;
    }
  }
  return out << "\" count " << c.count;
}

class PictureFields : public testing::TestWithParam<FieldCase> {};

std::string DataName(const testing::TestParamInfo<FieldCase>& c) { return test::CaseName(c.index, c.param.data); }

TEST_P(PictureFields, ReadAsTheFieldRulesSay) {
  const FieldCase& c = GetParam();
  const PictureNumbers read = Read(c.data, c.count);
  EXPECT_EQ(read.failure, c.failure);
  if (c.failure.empty()) {
    EXPECT_EQ(read.values, c.values);
  }
}

// The same bytes fed one at a time read alike: a CR and its LF, or a number,
// may be split over two reads of the file.
TEST_P(PictureFields, ReadAlikeByteByByte) {
  const FieldCase& c = GetParam();
  PictureFieldReader reader(c.count);
  for (const std::uint8_t byte : BytesOf(c.data)) reader.Feed(std::span<const std::uint8_t>(&byte, 1));
  reader.EndOfData();
  const PictureNumbers whole = Read(c.data, c.count);
  EXPECT_EQ(reader.result().failure, whole.failure);
  EXPECT_EQ(reader.result().values, whole.values);
}

INSTANTIATE_TEST_SUITE_P(
    Separators, PictureFields,
    testing::Values(FieldCase{"1,2,3", 3, {1, 2, 3}}, FieldCase{"1   2 3", 3, {1, 2, 3}},
                    FieldCase{"1\r\n2\r\n3", 3, {1, 2, 3}}, FieldCase{"   1 ,2  ,  3\r\n4 \r\n5", 5, {1, 2, 3, 4, 5}},
                    // A CR without an LF ends a line as well; a CR LF after spaces is one line end.
                    FieldCase{"1\r2\r\r\n3", 4, {1, 2, 0, 3}}, FieldCase{"1   \r\n2", 2, {1, 2}},
                    // Empty fields give 0: an empty line, a line of spaces, a comma at a
                    // line end, two commas in a row.
                    FieldCase{"1\r\n\r\n2", 3, {1, 0, 2}}, FieldCase{"1\r\n    \r\n2", 3, {1, 0, 2}},
                    FieldCase{"1,\r\n2", 3, {1, 0, 2}}, FieldCase{"1,,2", 3, {1, 0, 2}}, FieldCase{",", 1, {0}},
                    // Lines ending in LF alone run together; so do the two sides of a tab.
                    FieldCase{"5\n6\n", 1, {56}}, FieldCase{"5\n6\n7\n", 2, {}, message::kInputPastEnd},
                    FieldCase{"1\t2,3", 2, {12, 3}}, FieldCase{"\t\n5", 1, {5}},
                    // Bytes 0 vanish wherever they stand.
                    FieldCase{"1\0002,\0003\r\000\n4"s, 3, {12, 3, 4}},
                    FieldCase{"\0\0\0"s, 1, {}, message::kInputPastEnd},
                    // A sign apart from its digits is a field of its own.
                    FieldCase{"- 5", 2, {0, 5}}, FieldCase{"-\t5", 1, {-5}}),
    DataName);

INSTANTIATE_TEST_SUITE_P(EndOfData, PictureFields,
                         testing::Values(FieldCase{"", 1, {}, message::kInputPastEnd},
                                         FieldCase{"    ", 1, {}, message::kInputPastEnd},
                                         FieldCase{"1,2,", 3, {}, message::kInputPastEnd},
                                         FieldCase{"1,2 \r\n", 3, {}, message::kInputPastEnd},
                                         FieldCase{"1,2", 2, {1, 2}},
                                         // Byte 26 ends the data: before the last field begins it is
                                         // too early, right after the last field's digits it ends only
                                         // that field, and nothing after it is ever read.
                                         FieldCase{"1,2,\x1A"
                                                   "3",
                                                   3,
                                                   {},
                                                   message::kInputPastEnd},
                                         FieldCase{"1,\x1A\r\n2", 2, {}, message::kInputPastEnd},
                                         FieldCase{"1,22\x1A"
                                                   "99999",
                                                   2,
                                                   {1, 22}},
                                         FieldCase{"1,2\x1A"
                                                   "3,4",
                                                   4,
                                                   {},
                                                   message::kInputPastEnd},
                                         // What follows the last field is never read, however bad.
                                         FieldCase{"1,2,99999,1.5%,\x1A", 2, {1, 2}}, FieldCase{"7", 0, {}}),
                         DataName);

INSTANTIATE_TEST_SUITE_P(
    Values, PictureFields,
    testing::Values(
        FieldCase{"-1,32767,-32768,+12,007", 5, {-1, 32767, -32768, 12, 7}},
        FieldCase{"65535", 1, {}, message::kOverflow}, FieldCase{"32768", 1, {}, message::kOverflow},
        FieldCase{"-32769", 1, {}, message::kOverflow},
        FieldCase{"&HFFFF,&H8000,&h7fff,&H,&O17,&o17,&17,&177777", 8, {-1, -32768, 32767, 0, 15, 15, 15, -1}},
        FieldCase{"&H10000", 1, {}, message::kOverflow}, FieldCase{"&200000", 1, {}, message::kOverflow},
        // Nothing may stand between the digits of &H, &O or &.
        FieldCase{"&H1\t2,&18,&H1G", 3, {1, 1, 1}},
        // Fractions round to the nearest, a half to the even neighbour.
        FieldCase{"2.5,3.5,-2.5,0.5,1.5,.5,2.,2.51,-0.4", 9, {2, 4, -2, 0, 2, 0, 2, 3, 0}},
        FieldCase{"32767.5", 1, {}, message::kOverflow}, FieldCase{"-32768.5", 1, {-32768}},
        FieldCase{"1E2,1e+2,25D-1,1.5e1,1E,1E-,15E-1,1E\t2", 8, {100, 100, 2, 15, 1, 1, 2, 100}},
        FieldCase{"1E5", 1, {}, message::kOverflow}, FieldCase{"1E39", 1, {}, message::kOverflow},
        FieldCase{"1D999", 1, {}, message::kOverflow}, FieldCase{"1E-50,1D-999", 2, {0, 0}},
        // Digits then anything: the digits count; no digits at all: 0.
        FieldCase{"12abc,abc,-,.,+.,E5,1.2.3,12-3", 8, {12, 0, 0, 0, 0, 0, 1, 12}},
        // Type characters.
        FieldCase{"12%,-32768%,-7&,2.5!,2.5#,3&,12%junk,&HFFFF%", 8, {12, -32768, -7, 2, 2, 3, 12, -1}},
        // & takes any whole number; only the store into 16 bits overflows.
        FieldCase{"40000&", 1, {}, message::kOverflow}, FieldCase{"1.5%", 1, {}, message::kTypeMismatch},
        FieldCase{"40000%", 1, {}, message::kTypeMismatch}, FieldCase{"1E1&", 1, {}, message::kTypeMismatch},
        FieldCase{"1.%", 1, {}, message::kTypeMismatch}, FieldCase{"65535%", 1, {}, message::kTypeMismatch},
        // Precision: up to 7 digits a single-precision real, beyond that or
        // with D or # a double; ! forces single.
        FieldCase{"3.49999999,3.49999999!,3.49999999#,3.4999999,2.5000001!,2.5000001", 6, {3, 4, 3, 3, 2, 3}},
        // A failure belongs to the field it is in: later fields are not read.
        FieldCase{"99999,abc", 2, {}, message::kOverflow}, FieldCase{"1,1.5%", 5, {}, message::kTypeMismatch}),
    DataName);

TEST(PictureFieldsFile, ThousandNumbersOneALineReadInFull) {
  for (const std::string& end : {"\r\n"s, "\r"s}) {
    std::string text = Lines(1000, end);
    Numbers expected;
    for (int i = 1; i <= 1000; ++i) expected.push_back(static_cast<std::int16_t>(i % 7 == 0 ? -i : i));
    EXPECT_EQ(Read(text, 1000).values, expected);
    // The last line may lack its line end.
    text.resize(text.size() - end.size());
    const PictureNumbers read = Read(text, 1000);
    EXPECT_EQ(read.failure, "");
    EXPECT_EQ(read.values, expected);
  }
}

TEST(PictureFieldsFile, NineHundredNinetyNineNumbersAreTooFew) {
  EXPECT_EQ(Read(Lines(999, "\r\n"), 1000).failure, message::kInputPastEnd);
}

// Lines ending in LF alone run together into one field: too few fields, or,
// as the digits join up, a number too large.
TEST(PictureFieldsFile, LinesEndingInLfAloneRunTogether) {
  std::string zeros;
  for (int i = 0; i < 1000; ++i) zeros += "0\n";
  EXPECT_EQ(Read(zeros, 1000).failure, message::kInputPastEnd);
  EXPECT_EQ(Read(zeros, 1).values, Numbers{0});
  EXPECT_EQ(Read(Lines(1000, "\n"), 1000).failure, message::kOverflow);
}

TEST(PictureFieldsFile, Byte26BeforeTheLastFieldEndsTheData) {
  std::string text = Lines(999, "\r\n") + "\x1A" + "1000\r\n";
  EXPECT_EQ(Read(text, 1000).failure, message::kInputPastEnd);
  text = Lines(999, "\r\n") + "1000\x1A" + "5";
  const PictureNumbers read = Read(text, 1000);
  EXPECT_EQ(read.failure, "");
  EXPECT_EQ(read.values.back(), 1000);
}

// A field of any length is read with bounded memory: long runs of digits keep
// their value, and rounding sees every digit.
TEST(PictureFieldsFile, VeryLongFieldsKeepTheirValue) {
  EXPECT_EQ(Read(std::string(100000, '0') + "7", 1).values, Numbers{7});
  EXPECT_EQ(Read("0." + std::string(100000, '0') + "1", 1).values, Numbers{0});
  // 11111.111... with 100000 digits.
  EXPECT_EQ(Read(std::string(100000, '1') + "E-99995", 1).values, Numbers{11111});
  // Exactly halfway between the double 2.5 and the next one up: the tie goes
  // to 2.5 and so to 2, but a non-zero digit far out tips it up, and then 3.
  const std::string halfway = "2.5000000000000002220446049250313080847263336181640625";
  EXPECT_EQ(Read(halfway + std::string(2000, '0') + "#", 1).values, Numbers{2});
  EXPECT_EQ(Read(halfway + std::string(2000, '0') + "1#", 1).values, Numbers{3});
  EXPECT_EQ(Read("1" + std::string(100000, '0'), 1).failure, message::kOverflow);
  EXPECT_EQ(Read("1E" + std::string(100000, '9'), 1).failure, message::kOverflow);
  EXPECT_EQ(Read("1E-" + std::string(100000, '9'), 1).values, Numbers{0});
}

}  // namespace
}  // namespace vornak
