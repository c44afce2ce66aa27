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
  // says 78 (a strap's rate lags and rounds), so that a count from the rate
  // would give 19.5.
  const Nanoseconds beat = kSecond * 3 / 4;
  Nanoseconds last = 0 * kSecond;
  std::vector<std::uint16_t> intervals;
  for (Nanoseconds at = beat; at <= 30 * kSecond; at += beat) {
    intervals.push_back(768);
    if (at - last >= kSecond) {
      readings.Add(at, Rate(78, intervals));
      intervals.clear();
      last = at;
    }
  }
  // 15 s hold 20 beats.
  const std::optional<double> beats = readings.BeatsBetween(6 * kSecond, 21 * kSecond);
  ASSERT_TRUE(beats.has_value());
  EXPECT_NEAR(*beats, 20.0, 0.01);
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

// What a strap sends is believed only where a heart could make it: a rate
// of 25 to 250 a minute, RR intervals of 240 to 2,400 ms; and the intervals
// count the beats only where they agree with the strap's own rate (within
// 15 %). Each case is a strap that sends the same reading over and over: the
// rate it shows, and the beats it gives for a 15-second count.
TEST(HeartRateReadings, OnlyWhatAHeartCouldMakeIsBelieved) {
  struct Case {
    const char* what;
    std::uint16_t bpm;
    std::vector<std::uint16_t> intervals;  // each reading's, in 1/1024 s
    std::int64_t everyUnits;               // between readings, in 1/1024 s
    std::optional<std::int16_t> rate;
    std::optional<double> beats;
  };
  const Case cases[] = {
      // 2 beats a second by the intervals, 29.25 in 15 s by the rate.
      {"a good strap whose intervals agree with its rate", 117, {512, 512}, 1024, 117, 30.0},
      {"a 16-bit rate of 0xFFFF", 0xFFFF, {}, 1024, std::nullopt, std::nullopt},
      {"a rate of 24", 24, {}, 1024, std::nullopt, std::nullopt},
      {"a rate of 25", 25, {}, 1024, 25, 6.25},
      {"a rate of 250", 250, {}, 1024, 250, 62.5},
      {"a rate of 251", 251, {}, 1024, std::nullopt, std::nullopt},
      {"an interval of 0 ms beside a true one", 60, {0, 1024}, 1024, 60, 15.0},
      {"0, 0, 0 each second beside a rate of 70", 70, {0, 0, 0}, 1024, 70, 17.5},
      // One beat a second counted by the intervals: 15 where the rate says 18.5.
      {"one interval a second beside a rate of 74", 74, {829}, 1024, 74, 18.5},
      // Too short: dropped, and the one beat left of each pair disagrees with
      // the rate.
      {"an interval of 239.3 ms (245/1024 s)", 117, {245, 779}, 1024, 117, 29.25},
      {"an interval of 240.2 ms (246/1024 s)", 117, {246, 778}, 1024, 117, 30.0},
      // A reading every 3 s, two beats each: 10 in 15 s by the intervals,
      // 9.75 by the rate.
      {"an interval of 2,399.4 ms (2457/1024 s)", 39, {2457, 615}, 3072, 39, 10.0},
      {"an interval of 2,400.4 ms (2458/1024 s)", 39, {2458, 614}, 3072, 39, 9.75},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeartRateReadings readings;
    for (std::int64_t units = 0; units <= 30 * 1024; units += c.everyUnits) {
      readings.Add(kSecond * units / 1024, Rate(c.bpm, c.intervals));
    }
    EXPECT_EQ(readings.RateAt(kSecond * 21 / 2), c.rate);
    const std::optional<double> beats = readings.BeatsBetween(3 * kSecond, 18 * kSecond);
    EXPECT_EQ(beats.has_value(), c.beats.has_value()) << beats.value_or(-1);
    if (beats && c.beats) {
      EXPECT_NEAR(*beats, *c.beats, 0.01);
    }
  }
}

// A glitch of 2 s amid good readings: no rate while it lasts, and no count
// over it; the good readings after it count again.
TEST(HeartRateReadings, AGlitchShowsNoRateAndGivesNoBeats) {
  HeartRateReadings readings;
  Steady(readings, 0 * kSecond, 10, 70);
  Steady(readings, 10 * kSecond, 2, 0xFFFF);
  Steady(readings, 12 * kSecond, 30, 70);
  EXPECT_EQ(readings.RateAt(kSecond * 19 / 2), 70);
  EXPECT_EQ(readings.RateAt(kSecond * 21 / 2), std::nullopt);
  EXPECT_EQ(readings.RateAt(kSecond * 23 / 2), std::nullopt);
  EXPECT_EQ(readings.RateAt(12 * kSecond), 70);
  EXPECT_EQ(readings.BeatsBetween(5 * kSecond, 20 * kSecond), std::nullopt);
  EXPECT_DOUBLE_EQ(readings.BeatsBetween(12 * kSecond, 27 * kSecond).value_or(-1), 17.5);
}

}  // namespace
}  // namespace vornak
