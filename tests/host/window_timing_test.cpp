/*
 * Checks the arithmetic of wait timeouts and frame pacing on made-up instants, so nothing here
 * sleeps or reads a clock. The wait functions turn a deadline into whole milliseconds, and
 * FramePacer keeps frames one refresh interval apart, counted from the last call of Shown.
 */
#include "host/window/internal/window_timing.h"

#include <gtest/gtest.h>

#include <limits>

namespace vornak {
namespace {

using std::chrono::milliseconds;
constexpr Nanoseconds kOne{1};

TEST(WindowWait, TimeoutRoundsUpToWholeMillisecondsSoTheWaitIsNeverCutShort) {
  const Nanoseconds now = milliseconds(5000);
  EXPECT_EQ(WaitTimeoutMs(now, std::nullopt), -1);
  EXPECT_EQ(WaitTimeoutMs(now, now - kOne), 0);
  EXPECT_EQ(WaitTimeoutMs(now, now), 0);
  // Rounded down, one nanosecond would give 0, and a caller would spin without waiting until the
  // deadline came.
  EXPECT_EQ(WaitTimeoutMs(now, now + kOne), 1);
  EXPECT_EQ(WaitTimeoutMs(now, now + milliseconds(1)), 1);
  EXPECT_EQ(WaitTimeoutMs(now, now + milliseconds(1) + kOne), 2);
  // A hundred years are about 3.15e12 ms, too many for an int, so the result stops at the largest
  // int instead of wrapping.
  EXPECT_EQ(WaitTimeoutMs(now, now + std::chrono::hours(24 * 365 * 100)), std::numeric_limits<int>::max());
}

// A wait for an instant wakes at least every quarter second, so that a
// deadline passed during a suspend ends it soon after waking; a wait for an
// event alone does not wake.
TEST(WindowWait, TimedWaitsComeInPiecesThatASuspendCannotStretch) {
  const Nanoseconds now = milliseconds(5000);
  EXPECT_EQ(SuspendAwareTimeoutMs(now, std::nullopt), -1);
  EXPECT_EQ(SuspendAwareTimeoutMs(now, now), 0);
  EXPECT_EQ(SuspendAwareTimeoutMs(now, now + milliseconds(17)), 17);
  EXPECT_EQ(SuspendAwareTimeoutMs(now, now + milliseconds(250)), 250);
  // The cap means that a timeout may end before the deadline; the caller has to look at the time
  // and wait again.
  EXPECT_EQ(SuspendAwareTimeoutMs(now, now + std::chrono::hours(3)), 250);
}

TEST(WindowFramePacer, AllowsOneFramePerRefresh) {
  FramePacer pacer;
  pacer.SetRefreshRate(50);
  const Nanoseconds interval = milliseconds(20);
  EXPECT_EQ(pacer.interval(), interval);
  // Before the first Shown no interval is running, so even instant 0 is allowed.
  EXPECT_TRUE(pacer.MayShow(Nanoseconds{0}));
  pacer.Shown(milliseconds(100));
  EXPECT_FALSE(pacer.MayShow(milliseconds(100) + interval - kOne));
  EXPECT_EQ(pacer.NextAllowed(), milliseconds(100) + interval);
  EXPECT_TRUE(pacer.MayShow(milliseconds(100) + interval));
}

TEST(WindowFramePacer, TakesAnUnknownRefreshRateAsSixtyHertz) {
  FramePacer pacer;
  pacer.SetRefreshRate(144);
  EXPECT_EQ(pacer.interval(), Nanoseconds(1'000'000'000 / 144));
  // A rate of 0 cannot be divided by; the fallback gives 16,666,666 ns.
  pacer.SetRefreshRate(0);
  EXPECT_EQ(pacer.interval(), Nanoseconds(1'000'000'000 / 60));
}

}  // namespace
}  // namespace vornak
