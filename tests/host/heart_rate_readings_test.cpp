// The strap's readings as the program asks them: the rate to show, and the
// beats of the pulse count, from RR intervals or from the rate.
#include "host/heart_rate_readings.h"

#include <gtest/gtest.h>

#include <vector>

namespace vornak {
namespace {

constexpr Nanoseconds kSecond{1'000'000'000};

HeartRateMeasurement Rate(std::uint16_t bpm, std::vector<std::uint16_t> rr = {}, std::optional<bool> contact = {}) {
  return {bpm, contact, std::nullopt, std::move(rr)};
}

// A reading a second from `first` for `seconds`, at `bpm`.
void Steady(HeartRateReadings& readings, Nanoseconds first, int seconds, std::uint16_t bpm) {
  for (int i = 0; i < seconds; ++i) readings.Add(first + i * kSecond, Rate(bpm));
}

TEST(HeartRateReadings, TheRateHoldsForAReadingsLife) {
  HeartRateReadings readings;
  EXPECT_EQ(readings.RateAt(kSecond), std::nullopt);
  readings.Add(kSecond, Rate(132));
  EXPECT_EQ(readings.RateAt(kSecond / 2), std::nullopt);
  EXPECT_EQ(readings.RateAt(kSecond), 132);
  EXPECT_EQ(readings.RateAt(kSecond + HeartRateReadings::kReadingLife), 132);
  EXPECT_EQ(readings.RateAt(kSecond + HeartRateReadings::kReadingLife + kSecond), std::nullopt);
}

TEST(HeartRateReadings, NoContactOrNoRateShowsNone) {
  HeartRateReadings readings;
  readings.Add(kSecond, Rate(132, {}, false));
  EXPECT_EQ(readings.RateAt(kSecond), std::nullopt);
  readings.Add(2 * kSecond, Rate(0));
  EXPECT_EQ(readings.RateAt(2 * kSecond), std::nullopt);
  readings.Add(3 * kSecond, Rate(90, {}, true));
  EXPECT_EQ(readings.RateAt(3 * kSecond), 90);
}

TEST(HeartRateReadings, BeatsFromASteadyRate) {
  HeartRateReadings readings;
  Steady(readings, 0 * kSecond, 30, 120);
  const std::optional<double> beats = readings.BeatsBetween(10 * kSecond, 25 * kSecond);
  ASSERT_TRUE(beats.has_value());
  EXPECT_DOUBLE_EQ(*beats, 30.0);
}

TEST(HeartRateReadings, BeatsFromAChangingRate) {
  HeartRateReadings readings;
  Steady(readings, 0 * kSecond, 10, 60);
  Steady(readings, 10 * kSecond, 10, 180);
  // 5 s at 60 and 10 s at 180.
  EXPECT_DOUBLE_EQ(readings.BeatsBetween(5 * kSecond, 20 * kSecond).value_or(-1), 35.0);
}

TEST(HeartRateReadings, BeatsFromRrIntervals) {
  HeartRateReadings readings;
  // A beat every 0.75 s (768/1024 s); a notification at the beat that ends
  // each second or more, with the intervals since the last one. Its rate
  // says 60, so that a count from the rate would give 15.
  const Nanoseconds beat = kSecond * 3 / 4;
  Nanoseconds last = 0 * kSecond;
  std::vector<std::uint16_t> intervals;
  for (Nanoseconds at = beat; at <= 30 * kSecond; at += beat) {
    intervals.push_back(768);
    if (at - last >= kSecond) {
      readings.Add(at, Rate(60, intervals));
      intervals.clear();
      last = at;
    }
  }
  // 15 s hold 20 beats.
  const std::optional<double> beats = readings.BeatsBetween(6 * kSecond, 21 * kSecond);
  ASSERT_TRUE(beats.has_value());
  EXPECT_NEAR(*beats, 20.0, 1.0);
}

TEST(HeartRateReadings, AGapOrALostContactGivesNoCount) {
  HeartRateReadings readings;
  Steady(readings, 0 * kSecond, 10, 120);
  Steady(readings, 20 * kSecond, 10, 120);
  EXPECT_EQ(readings.BeatsBetween(5 * kSecond, 25 * kSecond), std::nullopt);
  HeartRateReadings lost;
  Steady(lost, 0 * kSecond, 10, 120);
  lost.Add(10 * kSecond, Rate(120, {}, false));
  Steady(lost, 11 * kSecond, 10, 120);
  EXPECT_EQ(lost.BeatsBetween(2 * kSecond, 17 * kSecond), std::nullopt);
  EXPECT_EQ(HeartRateReadings().BeatsBetween(0 * kSecond, 15 * kSecond), std::nullopt);
}

TEST(HeartRateReadings, TheFirstTroubleStays) {
  HeartRateReadings readings;
  EXPECT_EQ(readings.Trouble(), "");
  readings.NoteTrouble("the strap was lost");
  readings.NoteTrouble("later");
  EXPECT_EQ(readings.Trouble(), "the strap was lost");
}

}  // namespace
}  // namespace vornak
