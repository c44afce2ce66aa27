// TimedWait when the host's clock jumps forward, as it does when the machine
// wakes from sleep: the wait ends at once on waking, however far the clock
// went and whether or not it passed midnight.
#include "training/internal/timed_wait.h"

#include <gtest/gtest.h>

#include <chrono>

#include "host/sim/sim_host.h"

namespace vornak {
namespace {

using std::chrono::hours;
using std::chrono::milliseconds;

// The simulated host with its clock moved on by `jump` once its own clock
// reaches `at`: the machine slept that long at that instant.
class JumpingHost : public Host {
 public:
  JumpingHost(SimHost& inner, Nanoseconds at, Nanoseconds jump) : inner_(inner), at_(at), jump_(jump) {}

  Nanoseconds Now() override { return inner_.Now() + Offset(); }
  CalendarTime StartTime() override { return inner_.StartTime(); }
  void Present(const VideoMemory& video) override { inner_.Present(video); }
  HostEvent WaitEvent(std::optional<Nanoseconds> deadline) override {
    if (inner_.Now() < at_) {
      // Wakes at the jump at the latest, like a machine coming out of sleep.
      return inner_.WaitEvent(deadline ? std::min(*deadline, at_) : at_);
    }
    if (!deadline) return inner_.WaitEvent(std::nullopt);
    return inner_.WaitEvent(std::max(*deadline - jump_, inner_.Now()));
  }
  void SoundTone(const ScheduledTone& tone) override { inner_.SoundTone(tone); }
  void StopTones(TimerCycles at) override { inner_.StopTones(at); }
  void RingBell() override { inner_.RingBell(); }
  void Shutdown(int status) override { inner_.Shutdown(status); }

 private:
  Nanoseconds Offset() { return inner_.Now() >= at_ ? jump_ : Nanoseconds{0}; }

  SimHost& inner_;
  Nanoseconds at_;
  Nanoseconds jump_;
};

struct JumpCase {
  const char* name;
  CalendarTime start;
  Nanoseconds jump;
};

class TimedWaitJump : public testing::TestWithParam<JumpCase> {};

TEST_P(TimedWaitJump, EndsOnWakingAndTheNextWaitLastsItsSeconds) {
  SimHost sim(GetParam().start);
  JumpingHost host(sim, milliseconds(1000), GetParam().jump);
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
