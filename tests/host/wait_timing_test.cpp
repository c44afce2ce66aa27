/*
 * Checks the blink phase at a given time, the time of its next change and the choice between two
 * optional wake times. The phase depends on the time alone: even half periods show and odd ones
 * hide, so the cases probe one nanosecond on either side of a boundary.
 */
#include "host/wait_timing.h"

#include <gtest/gtest.h>

namespace vornak {
namespace {

using std::chrono::milliseconds;
constexpr Nanoseconds kOne{1};
constexpr Nanoseconds kHalf = kBlinkHalfPeriod;

TEST(Blink, ShowsInTheFirstHalfPeriodAndHidesInTheNext) {
  EXPECT_TRUE(BlinkVisibleAt(Nanoseconds{0}));
  EXPECT_TRUE(BlinkVisibleAt(kHalf - kOne));
  EXPECT_FALSE(BlinkVisibleAt(kHalf));
  EXPECT_FALSE(BlinkVisibleAt(2 * kHalf - kOne));
  EXPECT_TRUE(BlinkVisibleAt(2 * kHalf));
}

// The PC changes the phase every 16 frames at 60 a second: after 4 seconds
// the 15th change has come, however long the program ran before.
TEST(Blink, KeepsThePaceOfTheDisplaysFrameCounter) {
  EXPECT_TRUE(BlinkVisibleAt(milliseconds(3999)));
  EXPECT_FALSE(BlinkVisibleAt(milliseconds(4001)));
  // An hour holds 13500 half periods, an even count, so a visible one begins there; the
  // millisecond leaves room for rounding.
  EXPECT_TRUE(BlinkVisibleAt(std::chrono::hours(1) + milliseconds(1)));
  EXPECT_FALSE(BlinkVisibleAt(std::chrono::hours(1) - milliseconds(1)));
}

TEST(Blink, NextChangeIsTheNextHalfPeriodStrictlyAfterNow) {
  EXPECT_EQ(NextBlinkChange(Nanoseconds{0}, true), kHalf);
  EXPECT_EQ(NextBlinkChange(kHalf - kOne, true), kHalf);
  // At the boundary itself the answer moves on to the next one, or a wait would end at once.
  EXPECT_EQ(NextBlinkChange(kHalf, true), 2 * kHalf);
  EXPECT_EQ(NextBlinkChange(kHalf, false), std::nullopt);
}

TEST(WaitWake, EarliestTakesNoneAsNever) {
  EXPECT_EQ(Earliest(std::nullopt, std::nullopt), std::nullopt);
  EXPECT_EQ(Earliest(kHalf, std::nullopt), kHalf);
  EXPECT_EQ(Earliest(std::nullopt, kOne), kOne);
  EXPECT_EQ(Earliest(kHalf, kOne), kOne);
}

}  // namespace
}  // namespace vornak
