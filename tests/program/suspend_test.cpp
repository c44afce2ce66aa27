// The machine suspended while the program runs: a host whose clock jumps
// forward, as the real hosts' boot-time clock does on waking.
#include <gtest/gtest.h>

#include <sstream>

#include "host/sim/script_driver.h"
#include "host/sim/sim_host.h"
#include "platform/timer_cycles.h"
#include "support/jumping_host.h"
#include "support/pc_fixture.h"
#include "support/profile_files.h"
#include "support/program_run.h"
#include "training/program.h"

namespace vornak {
namespace {

using std::chrono::seconds;

// The simulated host driven by `script`, asleep for `asleep` once its own
// clock reaches `at`.
class SuspendingHost {
 public:
  SuspendingHost(const std::string& script, const CalendarTime& start, Nanoseconds at, Nanoseconds asleep)
      : sim_(start), driver_(sim_, Options(script)), host_(driver_, at, asleep) {}

  Host& host() { return host_; }
  const std::vector<ScheduledTone>& tones() const { return sim_.tones(); }
  bool slept() { return host_.Slept(); }

 private:
  ScriptOptions Options(const std::string& script) {
    ScriptOptions options;
    options.script = ParseScript(script).commands;
    options.out = &output_;
    return options;
  }

  std::ostringstream output_;
  SimHost sim_;
  ScriptDriver driver_;
  test::JumpingHost host_;
};

class Suspend : public ::testing::Test {
 protected:
  test::ScratchDirectory directory_;
};

// A level 9 workout at rate 10 (120 strokes of 6 s, no rest) begun at 23:00;
// the machine sleeps for nine hours 200 s into it. The workout goes on where
// it was, and the date written at its end is the next day's.
TEST_F(Suspend, TheDateWrittenAfterASleepIsTheDayOfWaking) {
  test::SaveProfile(9, 10);
  const std::string script =
      "until SELECTION:? \ntype s\nkey Enter\nuntil # BEATS =? \ntype 30\nkey Enter\nuntil SELECTION:? \n"
      "type x\nkey Enter\n";
  const CalendarTime start{1990, 7, 15, 23, 0, 0, 0};
  SuspendingHost host(script, start, seconds(200), std::chrono::hours(9));
  const int status = RunProgram(host.host(), test::RealGraphicsFont(), test::RealTextFont(), RealFileSystem());
  ASSERT_EQ(status, 0);
  EXPECT_TRUE(host.slept());
  EXPECT_EQ(test::SavedProfile().lastDate, "07-16-1990");
}

// The sleep comes in the middle of a half stroke: that half ends at once on
// waking, every tone still lies after the one before it, and none of the
// tones falls in the nine hours asleep but the one the program had already
// handed over.
TEST_F(Suspend, AWaitUnderWayEndsOnWaking) {
  test::SaveProfile(9, 10);
  const std::string script =
      "until SELECTION:? \ntype s\nkey Enter\nuntil # BEATS =? \ntype 30\nkey Enter\n"
      "until SELECTION:? \ntype x\nkey Enter\n";
  const Nanoseconds at = seconds(200) + std::chrono::milliseconds(500);
  const Nanoseconds asleep = std::chrono::hours(9);
  SuspendingHost host(script, CalendarTime{}, at, asleep);
  ASSERT_EQ(RunProgram(host.host(), test::RealGraphicsFont(), test::RealTextFont(), RealFileSystem()), 0);
  const TimerCycles fellAsleep = CyclesAt(at), woke = CyclesAt(at + asleep);
  int inTheSleep = 0;
  TimerCycles firstAfter = 0;
  for (std::size_t i = 0; i < host.tones().size(); ++i) {
    const ScheduledTone& tone = host.tones()[i];
    if (i > 0) {
      EXPECT_GE(tone.start, host.tones()[i - 1].end) << i;
    }
    if (tone.start > fellAsleep && tone.start < woke) ++inTheSleep;
    if (tone.start >= woke && firstAfter == 0) firstAfter = tone.start;
  }
  EXPECT_LE(inTheSleep, 1);
  // The next half stroke's tone follows the wake-up at once, not a half later.
  EXPECT_LT(static_cast<double>(firstAfter - woke) / kTimerHz, 0.1);
}

}  // namespace
}  // namespace vornak
