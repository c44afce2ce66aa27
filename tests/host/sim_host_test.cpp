// The simulated host's wait on its own, without a script: what a new port
// copies, and what the program's every wait relies on.
#include "host/sim/sim_host.h"

#include <gtest/gtest.h>

namespace vornak {
namespace {

using std::chrono::seconds;

TEST(SimHostWait, QueuedKeysComeFirstInOrderAndTakeNoTime) {
  SimHost host;
  host.Press(HostEvent::Character('a'));
  host.Press(HostEvent::Of(HostEventKind::kBreak));
  EXPECT_EQ(host.WaitEvent(seconds(5)).character, 'a');
  EXPECT_EQ(host.WaitEvent(std::nullopt).kind, HostEventKind::kBreak);
  EXPECT_EQ(host.Now(), seconds(0));
  EXPECT_FALSE(host.KeysQueued());
}

TEST(SimHostWait, WithoutAKeyTheClockJumpsToTheDeadlineAndNeverBack) {
  SimHost host;
  EXPECT_EQ(host.WaitEvent(seconds(3600)).kind, HostEventKind::kTimeout);
  EXPECT_EQ(host.Now(), seconds(3600));
  EXPECT_EQ(host.WaitEvent(seconds(10)).kind, HostEventKind::kTimeout);
  EXPECT_EQ(host.Now(), seconds(3600));
  host.AdvanceTo(seconds(1));
  EXPECT_EQ(host.Now(), seconds(3600));
}

TEST(SimHostWait, AWaitForAKeyThatCannotComeEndsTheProgram) {
  SimHost host;
  const HostEvent event = host.WaitEvent(std::nullopt);
  EXPECT_EQ(event.kind, HostEventKind::kQuit);
  EXPECT_EQ(event.exitStatus, kInputEndedStatus);
  EXPECT_EQ(host.Now(), seconds(0));
}

}  // namespace
}  // namespace vornak
