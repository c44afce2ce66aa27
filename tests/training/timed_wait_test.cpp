// TimedWait when the host's clock jumps forward, as it does when the machine
// wakes from sleep: the wait ends at once on waking, however far the clock
// went and whether or not it passed midnight.
#include "training/internal/timed_wait.h"

#include <gtest/gtest.h>

#include <chrono>

#include "host/sim/sim_host.h"
#include "support/jumping_host.h"

namespace vornak {
namespace {

using std::chrono::hours;
using std::chrono::milliseconds;

struct JumpCase {
  const char* name;
  CalendarTime start;
  Nanoseconds jump;
};

class TimedWaitJump : public testing::TestWithParam<JumpCase> {};

TEST_P(TimedWaitJump, EndsOnWakingAndTheNextWaitLastsItsSeconds) {
  SimHost sim(GetParam().start);
  test::JumpingHost host(sim, milliseconds(1000), GetParam().jump);
  Pc pc(host, Font{}, Font{});

  TimedWait(pc, 2);
  EXPECT_EQ(sim.Now(), milliseconds(1000)) << "the wait went on after the wake";

  const TimerCycles before = pc.Now();
  TimedWait(pc, 2);
  const double lasted = static_cast<double>(pc.Now() - before) / kTimerHz;
  EXPECT_NEAR(lasted, 2.0, 0.056);
}

const CalendarTime kMorning{1990, 7, 15, 9, 0, 0, 0};
const CalendarTime kBeforeMidnight{1990, 7, 15, 23, 59, 59, 50};

INSTANTIATE_TEST_SUITE_P(
    Sleeps, TimedWaitJump,
    testing::Values(JumpCase{"EightHours", kMorning, hours(8)}, JumpCase{"AcrossMidnight", kBeforeMidnight, hours(8)},
                    // The time of day then reads only half a second on.
                    JumpCase{"ADayAndHalfASecond", kMorning, hours(24) + milliseconds(500)},
                    JumpCase{"ADayAcrossMidnight", kBeforeMidnight, hours(24) + milliseconds(300)}),
    [](const testing::TestParamInfo<JumpCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace vornak
