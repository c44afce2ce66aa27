/*
 * Holds the program's own conversions between numbers and decimal text to the standard library's
 * std::to_chars and std::from_chars. Writing is compared on chosen and on random singles, reading
 * on a table of good and bad texts, and a round trip joins the two. Values read are mostly
 * compared by their bytes, because == takes 0 and -0 as equal. The last test repeats a few
 * conversions under a locale with a decimal comma, which must change nothing.
 */
#include "platform/sound/decimal_text.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "support/program_run.h"

namespace vornak {
namespace {

// The standard library's shortest text, which every build must match.
std::string ToCharsText(float value) {
  std::array<char, 64> text{};
  // std::to_chars writes no terminating NUL, so the string's end comes from result.ptr.
  const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
  return std::string(text.data(), result.ptr);
}

// Copying the bytes gives the single with exactly this bit pattern, where a cast would convert the
// number instead.
float SingleOfBits(std::uint32_t bits) {
  float value = 0.0f;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Singles where shortest texts go wrong: each power of two (the reals below
// lie twice as close as those above), the edges of the range, the carries of
// 9s, and the program's own minutes.
std::vector<float> HardSingles() {
  std::vector<float> values = {0.0f,
                               -0.0f,
                               1.0f,
                               0.1f,
                               1.5f,
                               80.0f / 60.0f,
                               50.0f / 60.0f,
                               100.0f,
                               1e10f,
                               123456.0f,
                               1234567.0f,
                               9.999999e-5f,
                               0.001f,
                               9999999.0f,
                               99999999.0f,
                               std::numeric_limits<float>::max(),
                               std::numeric_limits<float>::min(),
                               std::numeric_limits<float>::denorm_min(),
                               std::numeric_limits<float>::epsilon()};
  // From 2^-149, the smallest subnormal, to 2^127, the largest power of two a single holds; ldexp
  // gives each one exactly.
  for (int power = -149; power <= 127; ++power) values.push_back(std::ldexp(1.0f, power));
  for (int tenth = 0; tenth <= 10000; ++tenth) values.push_back(static_cast<float>(tenth) / 10.0f);
  return values;
}

// Each value is also tried negated, so the sign is covered over the whole list, zero included.
TEST(ShortestSingleText, EqualsToCharsOnHardSingles) {
  for (const float value : HardSingles()) {
    EXPECT_EQ(ShortestSingleText(value), ToCharsText(value)) << "bits " << std::hexfloat << value;
    EXPECT_EQ(ShortestSingleText(-value), ToCharsText(-value));
  }
}

TEST(ShortestSingleText, EqualsToCharsOnRandomSingles) {
  // The fixed seed gives the same singles in every run, so a failure can be repeated.
  std::mt19937 random(20261225);
  for (int i = 0; i < 200000; ++i) {
    const float value = SingleOfBits(static_cast<std::uint32_t>(random()));
    // Random bits with all exponent bits set are an infinity or a NaN, about one pattern in 256,
    // and these are passed over.
    if (!std::isfinite(value)) continue;
    ASSERT_EQ(ShortestSingleText(value), ToCharsText(value)) << std::hexfloat << value;
  }
}

TEST(ShortestSingleText, ReadsBackAsTheSameSingle) {
  std::mt19937 random(1990);
  for (int i = 0; i < 20000; ++i) {
    const float value = SingleOfBits(static_cast<std::uint32_t>(random()));
    if (!std::isfinite(value)) continue;
    // The text goes through both of the program's own functions, so this holds without the
    // standard library as a reference.
    const std::optional<float> back = SingleFromText(ShortestSingleText(value));
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(std::memcmp(&*back, &value, sizeof value), 0) << std::hexfloat << value;
  }
}

// The reference for reading: a value counts only if the whole text was used and the result is
// finite. For "1e" std::from_chars reads the 1 and stops before the e, so the end check refuses
// it; "inf" and "nan" are read in full and fall to the isfinite check.
template <typename Real>
std::optional<Real> FromCharsValue(std::string_view text) {
  Real value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Texts that std::from_chars reads (its own inf and nan aside) and texts it
// refuses or reads only in part; every one is read alike.
constexpr std::array<std::string_view, 39> kTexts = {
    "0",       "-0",         "1",        "1.5",          "-1.5",     ".5",      "5.",         "0.1",
    "1e3",     "1E3",        "1e+3",     "1e-3",         "2.5e-07",  "1e+10",   "3.4028235e38", "3.4028236e38",
    "1e39",    "1e-46",      "1e-45",    "7e-46",        "1.4e-45",  "123456789012345678901234567890",
    "0.30000000000000000000000000000000000000000001", "1.3333334", "",        "-",       ".",
    "+1",      " 1",         "1 ",       "1e",           "1e+",      "1.5.2",   "0x10",       "inf",
    "nan",     "1,5",        "--1",      "1e5x"};

TEST(RealFromText, ReadsAsFromCharsDoes) {
  for (const std::string_view text : kTexts) {
    const std::optional<float> single = FromCharsValue<float>(text);
    const std::optional<float> ours = SingleFromText(text);
    // Both must accept or both refuse; stopping here on a difference also keeps the comparison
    // below from dereferencing an empty optional.
    ASSERT_EQ(ours.has_value(), single.has_value()) << "'" << text << "'";
    if (single) {
      EXPECT_EQ(std::memcmp(&*ours, &*single, sizeof(float)), 0) << "'" << text << "'";
    }
    // The same text can differ by type: 1e39 is beyond the largest single but an ordinary double,
    // so each reader is held to the reference of its own width.
    const std::optional<double> wide = FromCharsValue<double>(text);
    const std::optional<double> oursWide = DoubleFromText(text);
    ASSERT_EQ(oursWide.has_value(), wide.has_value()) << "'" << text << "'";
    if (wide) {
      EXPECT_EQ(std::memcmp(&*oursWide, &*wide, sizeof(double)), 0) << "'" << text << "'";
    }
  }
}

// A locale whose decimal point is a comma, made with localedef in a folder
// of the test's own (LOCPATH), so that no locale of the machine is needed.
class CommaLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string command =
        "localedef -i de_DE -f UTF-8 " + (directory_.path() / "de_DE.UTF-8").string() + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) GTEST_SKIP() << "localedef cannot make de_DE.UTF-8 here";
    const char* previous = std::getenv("LOCPATH");
    // Copied into a string, because the setenv below may invalidate what getenv returned.
    if (previous != nullptr) previousPath_ = previous;
    setenv("LOCPATH", directory_.path().c_str(), 1);
    // Only the number category changes. A skip in SetUp leaves out the test body, but TearDown
    // still runs.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "the locale does not load";
  }
  // The locale and the environment belong to the whole process, so without this later tests would
  // run with the decimal comma.
  void TearDown() override {
    std::setlocale(LC_NUMERIC, "C");
    if (previousPath_) {
      setenv("LOCPATH", previousPath_->c_str(), 1);
    } else {
      unsetenv("LOCPATH");
    }
  }

  test::ScratchDirectory directory_;
  // Without a value TearDown removes LOCPATH; an empty string would be set again as it was.
  std::optional<std::string> previousPath_;
};

TEST_F(CommaLocale, ReadsAndWritesWithAPoint) {
  // strtod follows the locale, so this proves the comma is in force; otherwise the checks below
  // would pass without testing anything.
  ASSERT_EQ(std::strtod("1,5", nullptr), 1.5) << "the locale's point is a comma";
  EXPECT_EQ(SingleFromText("1.5"), 1.5f);
  EXPECT_EQ(DoubleFromText("-2.25e1"), -22.5);
  EXPECT_EQ(SingleFromText("1,5"), std::nullopt);
  EXPECT_EQ(ShortestSingleText(1.5f), "1.5");
  EXPECT_EQ(ShortestSingleText(80.0f / 60.0f), "1.3333334");
}

}  // namespace
}  // namespace vornak
