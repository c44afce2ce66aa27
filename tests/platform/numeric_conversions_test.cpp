/*
 * Pins down the conversions between doubles, 16-bit integers and floats. RoundToInteger and
 * RoundToInteger16 must agree on values that fit; for the rest the first ends the program with the
 * overflow message and the second returns nullopt. Both tables therefore run the two functions on
 * the same inputs.
 */
#include "platform/sound/numeric_conversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/program_end.h"
#include "support/case_names.h"
#include "support/fatal_end.h"

namespace vornak {
namespace {

struct RoundCase {
  double value;
  std::int16_t expected;
};

class RoundToIntegerInRange : public testing::TestWithParam<RoundCase> {};

std::string ValueName(const testing::TestParamInfo<RoundCase>& c) { return test::CaseName(c.index, c.param.value); }

TEST_P(RoundToIntegerInRange, GivesNearestWithHalvesToEven) {
  EXPECT_EQ(RoundToInteger(GetParam().value), GetParam().expected) << GetParam().value;
  EXPECT_EQ(RoundToInteger16(GetParam().value), GetParam().expected) << GetParam().value;
}

// The neighbours of a half catch shortcuts: 0.49999999999999994 plus 0.5 rounds to 1.0 in double
// arithmetic, so adding a half and flooring would give 1, not 0. The range applies to the rounded
// result: -32768.5 goes to the even -32768 and fits.
INSTANTIATE_TEST_SUITE_P(Table, RoundToIntegerInRange,
                         testing::Values(RoundCase{0.5, 0}, RoundCase{1.5, 2}, RoundCase{2.5, 2}, RoundCase{-2.5, -2},
                                         RoundCase{-0.5, 0}, RoundCase{-1.5, -2}, RoundCase{12.5, 12},
                                         RoundCase{13.5, 14}, RoundCase{0.49999999999999994, 0},
                                         RoundCase{2.5000000000000004, 3}, RoundCase{1.4, 1}, RoundCase{1.6, 2},
                                         RoundCase{-1.6, -2}, RoundCase{-0.0, 0}, RoundCase{32767.0, 32767},
                                         RoundCase{32767.499999, 32767}, RoundCase{32766.5, 32766},
                                         RoundCase{-32768.0, -32768}, RoundCase{-32768.5, -32768},
                                         RoundCase{-32767.5, -32768}),
                         ValueName);

class RoundToIntegerOutOfRange : public testing::TestWithParam<double> {};

std::string NumberName(const testing::TestParamInfo<double>& c) { return test::CaseName(c.index, c.param); }

TEST_P(RoundToIntegerOutOfRange, EndsWithOverflow) {
  EXPECT_EQ(RoundToInteger16(GetParam()), std::nullopt);
  EXPECT_EQ(test::FailureOf([&] { RoundToInteger(GetParam()); }), message::kOverflow);
}

// 32767.5 rounds to the even 32768, one too high, and -32768.500001 rounds to -32769. NaN compares
// false with both limits, so a check that only looks for values beyond them would miss it.
INSTANTIATE_TEST_SUITE_P(Table, RoundToIntegerOutOfRange,
                         testing::Values(32767.5, 32768.0, -32768.500001, -32769.0, 1e10, -1e300,
                                         std::numeric_limits<double>::infinity(),
                                         -std::numeric_limits<double>::infinity(),
                                         std::numeric_limits<double>::quiet_NaN()),
                         NumberName);

// A float has 24 significant bits, so a 16-bit integer converts without rounding.
TEST(IntegerToReal, IsExactAtTheEnds) {
  EXPECT_EQ(IntegerToReal(-32768), -32768.0f);
  EXPECT_EQ(IntegerToReal(32767), 32767.0f);
}

}  // namespace
}  // namespace vornak
