#include "platform/console/print_format.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "platform/program_end.h"
#include "support/case_names.h"
#include "support/fatal_end.h"

namespace vornak {
namespace {

struct IntegerCase {
  std::int16_t value;
  const char* printed;
};

TEST(FormatInteger, SignPlaceDigitsAndTrailingSpace) {
  const IntegerCase cases[] = {{25, " 25 "}, {-3, "-3 "},         {0, " 0 "},
                               {10, " 10 "}, {-32768, "-32768 "}, {32767, " 32767 "}};
  for (const auto& c : cases) {
    EXPECT_EQ(FormatInteger(c.value), c.printed);
    EXPECT_EQ(IntegerToText(c.value) + " ", c.printed);
  }
  EXPECT_EQ(IntegerToText(3), " 3");
  EXPECT_EQ(IntegerToText(-3), "-3");
  EXPECT_EQ(IntegerToText(0), " 0");
}

struct RealCase {
  float value;
  const char* printed;
};

class FormatRealTable : public testing::TestWithParam<RealCase> {};

std::string PrintedName(const testing::TestParamInfo<RealCase>& c) { return test::CaseName(c.index, c.param.printed); }

TEST_P(FormatRealTable, PrintsByTheRule) {
  EXPECT_EQ(FormatReal(GetParam().value), GetParam().printed) << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(PlainNotation, FormatRealTable,
                         testing::Values(RealCase{1.0f, " 1 "}, RealCase{1.5f, " 1.5 "}, RealCase{12.0f, " 12 "},
                                         RealCase{0.0f, " 0 "}, RealCase{0.5f, " .5 "}, RealCase{-0.25f, "-.25 "},
                                         RealCase{1500.0f, " 1500 "}, RealCase{100.0f, " 100 "},
                                         RealCase{9999999.0f, " 9999999 "}, RealCase{1000000.0f, " 1000000 "},
                                         // 0.1f is 0.100000001490116...; the 8th digit onwards is dropped.
                                         RealCase{0.1f, " .1 "}, RealCase{123.456f, " 123.456 "},
                                         RealCase{1.0f / 3.0f, " .3333333 "}, RealCase{2.0f / 3.0f, " .6666667 "},
                                         RealCase{0.1234567f, " .1234567 "},
                                         // Seven places after the point are still plain.
                                         RealCase{0.0123456f, " .0123456 "}, RealCase{1e-7f, " .0000001 "}),
                         PrintedName);

INSTANTIATE_TEST_SUITE_P(ScientificNotation, FormatRealTable,
                         testing::Values(RealCase{12345678.0f, " 1.234568E+07 "}, RealCase{1e7f, " 1E+07 "},
                                         RealCase{16777215.0f, " 1.677722E+07 "},
                                         RealCase{12345670.0f, " 1.234567E+07 "},
                                         RealCase{0.01234567f, " 1.234567E-02 "}, RealCase{1.5e-7f, " 1.5E-07 "},
                                         RealCase{-2.5e9f, "-2.5E+09 "},
                                         RealCase{std::numeric_limits<float>::max(), " 3.402823E+38 "},
                                         RealCase{std::numeric_limits<float>::min(), " 1.175494E-38 "},
                                         RealCase{std::numeric_limits<float>::denorm_min(), " 1.401298E-45 "},
                                         RealCase{-std::numeric_limits<float>::denorm_min(), "-1.401298E-45 "}),
                         PrintedName);

// The nearest floats to these powers of ten lie just below them
// (0.01f is 0.00999999977648...), so the seventh digit carries into a new one.
INSTANTIATE_TEST_SUITE_P(RoundingCarry, FormatRealTable,
                         testing::Values(RealCase{0.01f, " .01 "}, RealCase{0.00000001f, " 1E-08 "},
                                         RealCase{1e-6f, " .000001 "}, RealCase{1.0e38f, " 1E+38 "},
                                         RealCase{1e11f, " 1E+11 "}, RealCase{-1e-5f, "-.00001 "}),
                         PrintedName);

// Exactly half a unit of the seventh digit rounds up, where printf would round
// to the even digit (1048576.5 would become 1048576).
INSTANTIATE_TEST_SUITE_P(HalfRoundsUp, FormatRealTable,
                         testing::Values(RealCase{1048576.5f, " 1048577 "}, RealCase{1234568.5f, " 1234569 "},
                                         RealCase{-1048576.5f, "-1048577 "}, RealCase{2097152.5f, " 2097153 "}),
                         PrintedName);

INSTANTIATE_TEST_SUITE_P(NotOrdinaryNumbers, FormatRealTable,
                         testing::Values(RealCase{-0.0f, " 0 "},
                                         RealCase{std::numeric_limits<float>::infinity(), " INF "},
                                         RealCase{-std::numeric_limits<float>::infinity(), "-INF "},
                                         RealCase{std::numeric_limits<float>::quiet_NaN(), " NAN "}),
                         PrintedName);

// Whether the exact expansion of `value` is a tie at the seventh digit.
bool IsSeventhDigitTie(float value) {
  char exact[160];
  std::snprintf(exact, sizeof exact, "%.120e", static_cast<double>(value));
  // "d.dddddd" is 8 characters, then the dropped digits up to the exponent.
  const char* dropped = exact + (exact[0] == '-' ? 9 : 8);
  if (*dropped != '5') return false;
  for (++dropped; *dropped != 'e'; ++dropped) {
    if (*dropped != '0') return false;
  }
  return true;
}

// Across all magnitudes the printed text reads back as the value rounded to
// 7 significant digits, as the C library rounds it apart from exact ties.
TEST(FormatReal, ReadsBackAsSevenDigitRounding) {
  std::mt19937 random(20240615);
  for (int i = 0; i < 20000; ++i) {
    const auto bits = static_cast<std::uint32_t>(random());
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    if (!std::isfinite(value) || IsSeventhDigitTie(value)) continue;
    char rounded[40];
    std::snprintf(rounded, sizeof rounded, "%.6e", static_cast<double>(value));
    const std::string printed = FormatReal(value);
    ASSERT_EQ(printed.back(), ' ');
    EXPECT_EQ(std::strtod(printed.c_str(), nullptr), std::strtod(rounded, nullptr)) << printed << " vs " << rounded;
  }
}

TEST(Spaces, CountOfSpacesNegativeIsIllegal) {
  EXPECT_EQ(Spaces(0), "");
  EXPECT_EQ(Spaces(3), "   ");
  EXPECT_EQ(Spaces(80), std::string(80, ' '));
  EXPECT_EQ(test::FailureOf([] { Spaces(-1); }), message::kIllegalFunctionCall);
  EXPECT_EQ(test::FailureOf([] { Spaces(-32768); }), message::kIllegalFunctionCall);
}

struct CenterCase {
  std::size_t length;
  std::size_t leading;
};

// Half the rest is floored, so an odd rest rounds down, never to the even
// neighbour: 19 characters (the title's version line) get 30 spaces, not 31 or
// 30 by chance of rounding; a text one wider than the line floors -0.5 to -1.
TEST(CenterText, LeadingSpacesAreHalfTheRestRoundedDown) {
  EXPECT_EQ(CenterText("STROKE", 80), std::string(37, ' ') + "STROKE");
  EXPECT_EQ(CenterText("", 80), std::string(40, ' '));
  const CenterCase cases[] = {{7, 36}, {79, 0}, {80, 0}, {1, 39}, {19, 30}, {17, 31}, {3, 38}, {5, 37}};
  for (const auto& c : cases) {
    const std::string text(c.length, 'x');
    EXPECT_EQ(CenterText(text, 80), std::string(c.leading, ' ') + text) << c.length;
  }
}

TEST(CenterText, TextWiderThanTheLineIsIllegal) {
  EXPECT_EQ(test::FailureOf([] { CenterText(std::string(81, 'x'), 80); }), message::kIllegalFunctionCall);
}

}  // namespace
}  // namespace vornak
