// The time of day and the date on the virtual clock: the start time plus the
// whole system clock ticks since, across midnight and month and year ends.
#include "platform/sound/clock.h"

#include <gtest/gtest.h>

#include "host/sim/sim_host.h"
#include "support/case_names.h"

namespace vornak {
namespace {

constexpr TimerCycles kTick = 65536;

CalendarTime At(int year, int month, int day, int hour, int minute, int second, int hundredth) {
  return {year, month, day, hour, minute, second, hundredth};
}

// A PC on the simulated host whose clock started at `start`.
class ClockPc {
 public:
  explicit ClockPc(const CalendarTime& start) : host_(start), pc_(host_, Font{}, Font{}) {}

  // The PC `cycles` timer cycles after its start.
  Pc& After(TimerCycles cycles) {
    pc_.Wait(cycles);
    EXPECT_EQ(pc_.Now(), cycles);
    return pc_;
  }

 private:
  SimHost host_;
  Pc pc_;
};

struct SecondsCase {
  CalendarTime start;
  TimerCycles after;
  float seconds;
};

class ClockSeconds : public testing::TestWithParam<SecondsCase> {};

std::string SecondsName(const testing::TestParamInfo<SecondsCase>& c) {
  return test::CaseName(c.index, "after " + std::to_string(c.param.after));
}

TEST_P(ClockSeconds, SinceMidnightStepOncePerTick) {
  ClockPc clock(GetParam().start);
  EXPECT_EQ(SecondsSinceMidnight(clock.After(GetParam().after)), GetParam().seconds);
}

INSTANTIATE_TEST_SUITE_P(
    Instants, ClockSeconds,
    testing::Values(SecondsCase{At(1990, 7, 15, 23, 59, 59, 99), 0, 86399.9921875f},
                    SecondsCase{At(1990, 7, 15, 23, 59, 59, 99), kTick - 1, 86399.9921875f},  // before the tick
                    SecondsCase{At(1990, 7, 15, 23, 59, 59, 99), kTick, 0.04f},  // 5 hundredths on: past midnight
                    SecondsCase{At(1990, 7, 15, 23, 59, 59, 99), 2 * kTick + 5, 0.09f},
                    SecondsCase{At(1990, 7, 15, 0, 0, 0, 0), 0, 0.0f},
                    SecondsCase{At(1990, 7, 15, 9, 0, 0, 0), 0, 32400.0f},
                    SecondsCase{At(1990, 7, 15, 9, 0, 0, 0), kTick, 32400.05078125f},
                    SecondsCase{At(1990, 7, 15, 9, 0, 0, 0), 18 * kTick + kTick / 2, 32400.98046875f},
                    SecondsCase{At(1990, 7, 15, 9, 0, 0, 0), 65543 * kTick, 35999.96875f}),  // ~ one hour
    SecondsName);

// Each tick adds 65536 / 1193182 s, 5.49 hundredths: the time of day moves
// on by 5 or 6 hundredths per tick and never strays a hundredth from the
// exact time of the tick.
TEST(TimeOfDay, KeepsToTheExactTimeOfEachTick) {
  const CalendarTime start = At(1990, 7, 15, 9, 0, 0, 0);
  std::int64_t previous = 9 * 360000;
  for (std::int64_t tick = 1; tick <= 70000; ++tick) {
    const TimeOfDay time = TimeOfDayAt(start, tick * kTick);
    const std::int64_t hundredths = ((time.hours * 60 + time.minutes) * 60 + time.seconds) * 100 + time.hundredths;
    const std::int64_t step = hundredths - previous;
    ASSERT_TRUE(step == 5 || step == 6) << "tick " << tick << " stepped " << step;
    const double exact = 9 * 360000 + static_cast<double>(tick * kTick) * 100 / kTimerHz;
    ASSERT_LE(static_cast<double>(hundredths), exact);
    ASSERT_GT(static_cast<double>(hundredths), exact - 1);
    previous = hundredths;
  }
}

struct DateCase {
  CalendarTime start;
  TimerCycles after;
  const char* text;
};

class ClockDate : public testing::TestWithParam<DateCase> {};

std::string DateName(const testing::TestParamInfo<DateCase>& c) { return test::CaseName(c.index, c.param.text); }

TEST_P(ClockDate, IsTodayMovedOnAtMidnight) {
  ClockPc clock(GetParam().start);
  EXPECT_EQ(CurrentDateText(clock.After(GetParam().after)), GetParam().text);
}

// One day of ticks, and a little more.
constexpr TimerCycles kDayAndABit = 86401LL * kTimerHz;

INSTANTIATE_TEST_SUITE_P(Days, ClockDate,
                         testing::Values(DateCase{At(1990, 7, 15, 9, 0, 0, 0), 0, "07-15-1990"},
                                         DateCase{At(2000, 1, 1, 0, 0, 0, 0), 0, "01-01-2000"},
                                         DateCase{At(1980, 1, 1, 12, 0, 0, 0), 0, "01-01-1980"},
                                         DateCase{At(2099, 12, 31, 12, 0, 0, 0), 0, "12-31-2099"},
                                         DateCase{At(1999, 12, 31, 23, 59, 59, 99), kTick - 1, "12-31-1999"},
                                         DateCase{At(1999, 12, 31, 23, 59, 59, 99), kTick, "01-01-2000"},
                                         DateCase{At(2000, 2, 28, 23, 59, 59, 99), kTick, "02-29-2000"},
                                         DateCase{At(1990, 2, 28, 23, 59, 59, 99), kTick, "03-01-1990"},
                                         DateCase{At(2024, 2, 29, 23, 59, 59, 99), kTick, "03-01-2024"},
                                         DateCase{At(1990, 4, 30, 23, 59, 59, 99), kTick, "05-01-1990"},
                                         DateCase{At(1990, 7, 15, 9, 0, 0, 0), kDayAndABit, "07-16-1990"}),
                         DateName);

}  // namespace
}  // namespace vornak
