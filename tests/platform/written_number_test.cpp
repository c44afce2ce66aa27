// The value of a written number, through both readers that feed it: a typed
// line and a field of the picture file give the same value or failure for
// the same number, by one set of rules.
#include "platform/sound/written_number.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/console/entry_conversion.h"
#include "platform/program_end.h"
#include "storage/picture_number.h"
#include "support/case_names.h"

namespace vornak {
namespace {

// An empty failure means that the number is accepted. Where a failure is named the value is 0, and
// both readers must report that 0 along with it.
struct NumberCase {
  const char* written;
  std::int16_t value;
  std::string_view failure = {};
};

// The scanner takes one byte at a time and gives its result at Finish, so the whole text has to be
// fed in before that call.
PictureNumber FromPictureField(std::string_view written) {
  PictureNumberScanner scanner;
  for (const char c : written) scanner.Add(static_cast<std::uint8_t>(c));
  return scanner.Finish();
}

class WrittenNumberValue : public testing::TestWithParam<NumberCase> {};

std::string WrittenName(const testing::TestParamInfo<NumberCase>& c) {
  return test::CaseName(c.index, c.param.written);
}

TEST_P(WrittenNumberValue, IsTheSameTypedAndInThePictureFile) {
  const NumberCase& c = GetParam();
  const IntegerEntry typed = ConvertIntegerEntry(c.written);
  // A typed entry carries a separate flag beside its message, and the two must agree: ok exactly
  // when no failure is named.
  EXPECT_EQ(typed.ok, c.failure.empty());
  EXPECT_EQ(typed.failure, c.failure);
  EXPECT_EQ(typed.value, c.value);
  const PictureNumber field = FromPictureField(c.written);
  EXPECT_EQ(field.failure, c.failure);
  EXPECT_EQ(field.value, c.value);
}

// Up to seven significant digits a number is a single-precision real, beyond
// them a double: the rounding to single first can move a value onto a half.
INSTANTIATE_TEST_SUITE_P(Precision, WrittenNumberValue,
                         testing::Values(NumberCase{"3.4999999", 3}, NumberCase{"3.4999999!", 4},
                                         NumberCase{"3.4999999#", 3}, NumberCase{"3.499999", 3},
                                         NumberCase{"0003.4999999", 3}, NumberCase{"3.49999990", 3},
                                         NumberCase{"3.4999999E0", 3}, NumberCase{"34999999E-7", 3},
                                         NumberCase{"3.5", 4}, NumberCase{"2.5", 2}, NumberCase{"-2.5", -2},
                                         NumberCase{"3.4999999D0", 3}, NumberCase{"1E-50", 0}, NumberCase{"1D-400", 0}),
                         WrittenName);

// Rounding, with ties to even, comes before the range check: 32767.5 becomes 32768 and overflows,
// while -32768.5 becomes -32768 and fits. Hexadecimal and octal digits are taken as a 16-bit
// pattern, so &HFFFF and &177777, both 65535, read as -1, and 65536 in either base overflows. A
// bare & counts as 0. 1E39 is beyond a single and 1E400 beyond a double, yet they fail with the
// same message as 40000.
INSTANTIATE_TEST_SUITE_P(SixteenBits, WrittenNumberValue,
                         testing::Values(NumberCase{"32767", 32767}, NumberCase{"-32768", -32768},
                                         NumberCase{"32767.5", 0, message::kOverflow}, NumberCase{"-32768.5", -32768},
                                         NumberCase{"40000", 0, message::kOverflow},
                                         NumberCase{"1E39", 0, message::kOverflow},
                                         NumberCase{"1E39#", 0, message::kOverflow},
                                         NumberCase{"1E400", 0, message::kOverflow}, NumberCase{"&HFFFF", -1},
                                         NumberCase{"&H8000", -32768}, NumberCase{"&H10000", 0, message::kOverflow},
                                         NumberCase{"&177777", -1}, NumberCase{"&O200000", 0, message::kOverflow},
                                         NumberCase{"&", 0}),
                         WrittenName);

// Before % the decimal digits must form a whole number that fits 16 bits; otherwise it is a type
// mismatch, not an overflow. Before & 65535 is well formed and overflows only because the result
// must fit 16 bits. A point before % or an exponent before & is a mismatch too. Leading zeros do
// no harm, and &HFFFF% passes where 65535% fails, because its digits give a bit pattern.
INSTANTIATE_TEST_SUITE_P(TypeCharacters, WrittenNumberValue,
                         testing::Values(NumberCase{"32767%", 32767}, NumberCase{"-32768%", -32768},
                                         NumberCase{"32768%", 0, message::kTypeMismatch},
                                         NumberCase{"65535%", 0, message::kTypeMismatch},
                                         NumberCase{"65535&", 0, message::kOverflow},
                                         NumberCase{"1.0%", 0, message::kTypeMismatch},
                                         NumberCase{"1E0&", 0, message::kTypeMismatch},
                                         NumberCase{"000000032767%", 32767}, NumberCase{"&HFFFF%", -1}),
                         WrittenName);

}  // namespace
}  // namespace vornak
