// SleepSeconds on the virtual clock: its length in system clock ticks from
// any phase of the call within a tick, and the keys that cut it short.
#include "platform/sound/sleep.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>

#include "support/case_names.h"
#include "support/pc_fixture.h"

namespace vornak {
namespace {

constexpr TimerCycles kTick = 65536;

std::int64_t Microseconds(Nanoseconds time) {
  return std::chrono::duration_cast<std::chrono::microseconds>(time).count();
}

TEST(SleepTicks, AreEighteenASecondAndAFifthRoundedUpFromThree) {
  struct Case {
    std::int32_t seconds;
    std::int32_t ticks;
  };
  for (const Case c : {Case{1, 18}, Case{2, 36}, Case{3, 55}, Case{4, 73}, Case{5, 91}, Case{7, 127}, Case{8, 146},
                       Case{131071, 2385492}}) {
    EXPECT_EQ(SleepTicks(c.seconds), c.ticks) << c.seconds;
  }
  for (const std::int32_t untimed : {0, -1, -131072, 131072, std::numeric_limits<std::int32_t>::max()}) {
    EXPECT_EQ(SleepTicks(untimed), std::nullopt) << untimed;
  }
}

struct SleepCase {
  std::int32_t seconds;
  TimerCycles phase;      // of the call within a clock tick
  std::int64_t lasts_us;  // exact, from the call to the tick that ends it
};

class SleepLength : public testing::TestWithParam<SleepCase> {};

std::string SleepName(const testing::TestParamInfo<SleepCase>& c) {
  return test::CaseName(c.index, std::to_string(c.param.seconds) + "s at phase " + std::to_string(c.param.phase));
}

// Counting starts with the first tick after the call, so a sleep of N ticks
// lasts more than N - 1 ticks and at most N.
TEST_P(SleepLength, EndsOnTheNthTickAfterTheCall) {
  test::PcFixture fixture("wait 100");
  Pc& pc = fixture.pc();
  const TimerCycles called = 5 * kTick + GetParam().phase;
  pc.Wait(called);
  const Nanoseconds before = fixture.host().Now();
  SleepSeconds(pc, GetParam().seconds);
  const std::int64_t ticks = *SleepTicks(GetParam().seconds);
  EXPECT_EQ(pc.Now(), (5 + ticks) * kTick);
  EXPECT_EQ(Microseconds(fixture.host().Now() - before), GetParam().lasts_us);
}

INSTANTIATE_TEST_SUITE_P(Phases, SleepLength,
                         testing::Values(SleepCase{1, 0, 988657}, SleepCase{1, 1, 988656}, SleepCase{1, 32768, 961194},
                                         SleepCase{1, 65535, 933732}, SleepCase{2, 0, 1977314},
                                         SleepCase{2, 32768, 1949851}, SleepCase{2, 65535, 1922389},
                                         SleepCase{3, 0, 3020897}, SleepCase{3, 32768, 2993434},
                                         SleepCase{3, 65535, 2965972}),
                         SleepName);

struct KeyCase {
  const char* press;  // a script line
  bool buffered;      // the key waits in the buffer afterwards
  bool breakPending;
};

class SleepKey : public testing::TestWithParam<KeyCase> {};

std::string PressName(const testing::TestParamInfo<KeyCase>& c) { return test::CaseName(c.index, c.param.press); }

TEST_P(SleepKey, EndsTheSleepAndIsLeftForTheNextRead) {
  test::PcFixture fixture(std::string("wait 0.5\n") + GetParam().press + "\nwait 100");
  Pc& pc = fixture.pc();
  SleepSeconds(pc, 2);
  EXPECT_EQ(fixture.host().Now(), std::chrono::milliseconds(500));
  EXPECT_EQ(pc.keys().Size(), GetParam().buffered ? 1u : 0u);
  EXPECT_EQ(pc.BreakPending(), GetParam().breakPending);
}

INSTANTIATE_TEST_SUITE_P(Keys, SleepKey,
                         testing::Values(KeyCase{"type x", true, false}, KeyCase{"key F1", true, false},
                                         KeyCase{"key Shift", false, false}, KeyCase{"key Alt", false, false},
                                         KeyCase{"key Ctrl+Break", false, true}),
                         PressName);

TEST(SleepKeyBuffer, TheCharacterTypedIsTheNextOneRead) {
  test::PcFixture fixture("wait 0.5\ntype x\nwait 100");
  SleepSeconds(fixture.pc(), 2);
  const std::optional<KeyPress> key = fixture.pc().keys().Take();
  ASSERT_TRUE(key.has_value());
  EXPECT_EQ(key->character, 'x');
}

TEST(SleepKeyBuffer, AlreadyWaitingDoesNotEndTheSleep) {
  test::PcFixture fixture("wait 100");
  Pc& pc = fixture.pc();
  ASSERT_TRUE(pc.keys().Push({'q', 0}));
  SleepSeconds(pc, 2);
  EXPECT_EQ(pc.Now(), 36 * kTick);
  const std::optional<KeyPress> key = pc.keys().Take();
  ASSERT_TRUE(key.has_value());
  EXPECT_EQ(key->character, 'q');
}

// Keys typed together, before the sleep began, reach the host as separate
// events; they were all waiting already, so none of them ends this sleep.
TEST(SleepKeyBuffer, KeysTheHostHoldsAtTheStartWereAlreadyWaiting) {
  struct Case {
    const char* press;
    std::size_t buffered;
    bool breakPending;
  };
  for (const Case c : {Case{"type ab", 2, false}, Case{"type 321", 3, false}, Case{"key Shift Alt", 0, false},
                       Case{"key Ctrl+Break", 0, true}}) {
    SCOPED_TRACE(c.press);
    test::PcFixture fixture(std::string(c.press) + "\nwait 100");
    Pc& pc = fixture.pc();
    SleepSeconds(pc, 2);
    EXPECT_EQ(pc.Now(), 36 * kTick);
    EXPECT_EQ(pc.keys().Size(), c.buffered);
    EXPECT_EQ(pc.BreakPending(), c.breakPending);
  }
}

// Two keys at one instant during a sleep: the first ends it, the second was
// waiting when the next sleep began and so leaves that one whole.
TEST(SleepKeyBuffer, TwoKeysAtOneInstantEndOneSleep) {
  test::PcFixture fixture("wait 0.5\ntype ab\nwait 100");
  Pc& pc = fixture.pc();
  SleepSeconds(pc, 2);
  EXPECT_EQ(fixture.host().Now(), std::chrono::milliseconds(500));
  const TimerCycles second = pc.Now();
  SleepSeconds(pc, 2);
  EXPECT_EQ(pc.Now(), (second / kTick + 36) * kTick);
  EXPECT_EQ(pc.keys().Size(), 2u);
}

TEST(SleepUntimed, WaitsForAKeyHoweverLong) {
  for (const std::int32_t seconds : {0, -3, 131072}) {
    SCOPED_TRACE(seconds);
    test::PcFixture fixture("wait 50000\ntype k\nwait 1");
    SleepSeconds(fixture.pc(), seconds);
    EXPECT_EQ(fixture.host().Now(), std::chrono::seconds(50000));
    EXPECT_EQ(fixture.pc().keys().Size(), 1u);
  }
}

}  // namespace
}  // namespace vornak
