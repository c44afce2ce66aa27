// The tone queue on the virtual clock: which tones the speaker schedule gets,
// exactly when, and when each request lets the program go on.
#include "platform/sound/tone_queue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/program_end.h"
#include "support/case_names.h"
#include "support/fatal_end.h"
#include "support/pc_fixture.h"

namespace vornak {
namespace {

// Cycles in one service period of the tone queue. Tone starts and lengths are counted in these
// from the request that starts the service. At the PC timer's rate of about 1.193 MHz one period
// lasts some 1.7 ms.
constexpr TimerCycles kPeriod = 2048;
// Plenty of virtual time for every wait below.
constexpr const char* kLongScript = "wait 100000";

std::int64_t Periods(const ScheduledTone& tone) { return (tone.end - tone.start) / kPeriod; }

std::int64_t Microseconds(Nanoseconds time) {
  return std::chrono::duration_cast<std::chrono::microseconds>(time).count();
}

struct LengthCase {
  double length;
  std::int64_t periods;  // 0: nothing is queued
};

class ToneLength : public testing::TestWithParam<LengthCase> {};

std::string LengthName(const testing::TestParamInfo<LengthCase>& c) { return test::CaseName(c.index, c.param.length); }

TEST_P(ToneLength, LastsItsPeriodsFromOnePeriodAfterTheRequest) {
  test::PcFixture fixture(kLongScript);
  QueueTone(fixture.pc(), 1000, GetParam().length);
  EXPECT_EQ(fixture.pc().Now(), 0) << "a request to an idle queue returns at once";
  const std::vector<ScheduledTone>& tones = fixture.host().tones();
  if (GetParam().periods == 0) {
    EXPECT_TRUE(tones.empty());
    return;
  }
  ASSERT_EQ(tones.size(), 1u);
  // The service begins one period after the request that wakes it, so the first tone starts at
  // period 1, not 0. The ends and turns expected in the later tests carry this offset.
  EXPECT_EQ(tones[0].start, kPeriod);
  EXPECT_EQ(Periods(tones[0]), GetParam().periods);
  EXPECT_EQ(tones[0].divisor, 1193);
}

// The length times 22 is rounded to n, ties to even and at most 65535, and the tone then lasts n *
// 3 / 2 periods, rounded down and capped at 65535 again. So 0.5 gives n = 11 and 16 periods, and 1
// gives n = 22 and 33 periods. At 2978.9 the product is 65535.8, where both caps come in.
INSTANTIATE_TEST_SUITE_P(Lengths, ToneLength,
                         testing::Values(LengthCase{0.0227, 0},     // x 22 = 0.4994
                                         LengthCase{0.0227272, 0},  // x 22 just below one half
                                         LengthCase{0.023, 1},      // x 22 = 0.506
                                         LengthCase{0.25, 9},       // x 22 = 5.5, the tie goes to 6
                                         LengthCase{0.5, 16},       // x 22 = 11
                                         LengthCase{0.75, 24},      // x 22 = 16.5, the tie goes to 16
                                         LengthCase{1, 33}, LengthCase{5, 165}, LengthCase{10, 330},
                                         LengthCase{2978.9, 65535},  // n capped at 65535, P capped too
                                         LengthCase{65535.4, 65535}),
                         LengthName);

// The limit applies to the length itself, not to its product with 22: 65535.4 passes in the cases
// above, while 65535.5 rounds to 65536 and fails. The sign counts even on zero, so -0.0 fails
// although 0 is a stop, and -0.01 fails although 0.01 merely does nothing.
TEST(ToneLengthLimits, FailsWhenNegativeOrRoundingAbove65535) {
  for (const double length : {-1.0, -0.0, -0.01, 65535.5, 65536.0, 1e30, std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN()}) {
    SCOPED_TRACE(length);
    test::PcFixture fixture(kLongScript);
    EXPECT_EQ(test::FailureOf([&] { QueueTone(fixture.pc(), 1000, length); }), message::kIllegalFunctionCall);
    EXPECT_TRUE(fixture.host().tones().empty());
  }
}

struct FrequencyCase {
  std::int16_t frequency;
  std::uint16_t divisor;  // 0: the request fails
};

class ToneFrequency : public testing::TestWithParam<FrequencyCase> {};

std::string FrequencyName(const testing::TestParamInfo<FrequencyCase>& c) {
  return test::CaseName(c.index, c.param.frequency);
}

TEST_P(ToneFrequency, GivesItsDivisorOrFails) {
  test::PcFixture fixture(kLongScript);
  // EndOf yields the program's end if the call brought one about and nothing if the call returned,
  // so one body serves both the accepted and the refused frequencies.
  const std::optional<ProgramEnd> end = test::EndOf([&] { QueueTone(fixture.pc(), GetParam().frequency, 1); });
  if (GetParam().divisor == 0) {
    ASSERT_TRUE(end.has_value()) << "the program went on";
    EXPECT_EQ(end->reason, EndReason::kFatal);
    EXPECT_EQ(end->message, message::kIllegalFunctionCall);
    EXPECT_TRUE(fixture.host().tones().empty());
    return;
  }
  EXPECT_FALSE(end.has_value());
  ASSERT_EQ(fixture.host().tones().size(), 1u);
  EXPECT_EQ(fixture.host().tones()[0].divisor, GetParam().divisor);
}

// The divisor is the timer's rate of about 1193182 Hz over the frequency, with the fraction
// dropped: 200 gives 5965.9 and so 5965. Of the positive frequencies 37 is the lowest taken, since
// 36 fails; 0 is taken too and gives 18.
INSTANTIATE_TEST_SUITE_P(Frequencies, ToneFrequency,
                         testing::Values(FrequencyCase{37, 32248}, FrequencyCase{36, 0}, FrequencyCase{1, 0},
                                         FrequencyCase{0, 18}, FrequencyCase{-1, 0}, FrequencyCase{-32768, 0},
                                         FrequencyCase{100, 11931}, FrequencyCase{200, 5965}, FrequencyCase{500, 2386},
                                         FrequencyCase{1000, 1193}, FrequencyCase{32767, 36}),
                         FrequencyName);

TEST(ToneFrequencyCheck, IsCheckedOnlyAfterTheWait) {
  test::PcFixture fixture(kLongScript);
  Pc& pc = fixture.pc();
  QueueTone(pc, 1000, 10);
  QueueTone(pc, 500, 10);
  // The first tone runs from period 1 to 331, and a third request may go on one period before that
  // end, at 330. Only then is 36 refused, and the two tones already queued stay.
  EXPECT_EQ(test::FailureOf([&] { QueueTone(pc, 36, 10); }), message::kIllegalFunctionCall);
  EXPECT_EQ(pc.Now(), 330 * kPeriod) << "the failing request first waited its turn";
  EXPECT_EQ(fixture.host().tones().size(), 2u);
}

// 0.01 x 22 = 0.22 rounds to no periods, and 0 is a stop. Both return before the frequency is
// looked at, so neither 36 nor -7 fails here.
TEST(ToneFrequencyCheck, IsNotLookedAtWhenTheRequestDoesNothing) {
  test::PcFixture fixture(kLongScript);
  EXPECT_FALSE(test::EndOf([&] { QueueTone(fixture.pc(), 36, 0.01); }).has_value());
  EXPECT_FALSE(test::EndOf([&] { QueueTone(fixture.pc(), -7, 0); }).has_value());
}

// Requests of one length made back to back: the first two return at once,
// each later one as the tone two places ahead of it enters its last period.
struct PacingCase {
  double length;
  std::int64_t periods;
};

class TonePacing : public testing::TestWithParam<PacingCase> {};

std::string PacingName(const testing::TestParamInfo<PacingCase>& c) { return test::CaseName(c.index, c.param.length); }

TEST_P(TonePacing, RunsTwoTonesAheadOfTheSound) {
  test::PcFixture fixture(kLongScript);
  Pc& pc = fixture.pc();
  std::vector<TimerCycles> returned;
  for (int request = 0; request < 5; ++request) {
    QueueTone(pc, 1000, GetParam().length);
    returned.push_back(pc.Now());
  }
  const std::int64_t p = GetParam().periods;
  // Counting from 0, tone i runs from period 1 + i * p to 1 + (i + 1) * p. From the third on,
  // request i returns one period before tone i - 2 ends, at (i - 1) * p; for p = 33 that is 33, 66
  // and 99.
  EXPECT_EQ(returned, (std::vector<TimerCycles>{0, 0, p * kPeriod, 2 * p * kPeriod, 3 * p * kPeriod}));
  const std::vector<ScheduledTone>& tones = fixture.host().tones();
  ASSERT_EQ(tones.size(), 5u);
  for (std::size_t i = 2; i < tones.size(); ++i) EXPECT_EQ(returned[i], tones[i - 2].end - kPeriod) << i;
}

INSTANTIATE_TEST_SUITE_P(Lengths, TonePacing,
                         testing::Values(PacingCase{0.023, 1}, PacingCase{1, 33}, PacingCase{10, 330},
                                         PacingCase{2978.9, 65535}),
                         PacingName);

// The countdown's beeps: pairs of (1000, 10) and (500, 10), then a stop.
struct DoubleBeepCase {
  int pairs;
  std::size_t tonesHeard;
  std::int64_t stopMicroseconds;
};

class DoubleBeeps : public testing::TestWithParam<DoubleBeepCase> {};

std::string PairsName(const testing::TestParamInfo<DoubleBeepCase>& c) {
  return test::CaseName(c.index, std::to_string(c.param.pairs) + " pairs");
}

TEST_P(DoubleBeeps, TheStopCutsTheLastPairHeardAndDropsTheOneWaiting) {
  test::PcFixture fixture(kLongScript);
  Pc& pc = fixture.pc();
  std::vector<TimerCycles> returned;
  for (int pair = 0; pair < GetParam().pairs; ++pair) {
    QueueTone(pc, 1000, 10);
    returned.push_back(pc.Now());
    QueueTone(pc, 500, 10);
    returned.push_back(pc.Now());
  }
  // A copy is needed here: the stop shortens and removes tones in the host's own list, and the
  // checks below still need the ends as first scheduled.
  const std::vector<ScheduledTone> admitted = fixture.host().tones();
  QueueTone(pc, 32767, 0);
  const TimerCycles stop = pc.Now();

  EXPECT_EQ(Microseconds(fixture.host().Now()), GetParam().stopMicroseconds);
  EXPECT_EQ(returned[0], 0);
  EXPECT_EQ(returned[1], 0);
  for (std::size_t i = 2; i < returned.size(); ++i) EXPECT_EQ(returned[i], admitted[i - 2].end - kPeriod) << i;

  const std::vector<ScheduledTone>& heard = fixture.host().tones();
  ASSERT_EQ(heard.size(), GetParam().tonesHeard);
  EXPECT_EQ(heard.front().start, kPeriod);
  for (std::size_t i = 0; i < heard.size(); ++i) {
    EXPECT_EQ(heard[i].divisor, i % 2 == 0 ? 1193 : 2386) << i;
    if (i > 0) {
      EXPECT_EQ(heard[i].start, heard[i - 1].end) << "a gap before tone " << i;
    }
  }
  EXPECT_EQ(heard.back().end, stop);
  EXPECT_EQ(stop, admitted[heard.size() - 1].end - kPeriod) << "the stop comes in the last period";
}

// Six pairs make twelve requests, and the last returns at period 10 * 330 = 3300, with the stop
// right behind it. The tenth tone would have ended at 3301 and is cut one period short; the
// eleventh and twelfth had not begun and are dropped, which leaves 10. Those 3300 periods of 2048
// cycles take 5.664 s.
INSTANTIATE_TEST_SUITE_P(Countdowns, DoubleBeeps,
                         testing::Values(DoubleBeepCase{6, 10, 5664181},     // 5.664 s
                                         DoubleBeepCase{16, 30, 16992545}),  // 16.99 s
                         PairsName);

TEST(ToneStop, CutsTheSoundingToneAndDropsTheWaitingOnes) {
  // As tones, 36 and -5 would be refused; with a length of 0 they stop the sound like the others.
  for (const std::int16_t frequency : {std::int16_t{100}, std::int16_t{32767}, std::int16_t{36}, std::int16_t{-5}}) {
    SCOPED_TRACE(frequency);
    test::PcFixture fixture(kLongScript);
    Pc& pc = fixture.pc();
    QueueTone(pc, 1000, 10);
    QueueTone(pc, 500, 10);
    // The deadline is a point on the clock, not a span. At period 100 the first tone, due to end
    // at 331, is sounding and the second has not begun.
    pc.Wait(100 * kPeriod);
    QueueTone(pc, frequency, 0);
    EXPECT_EQ(pc.Now(), 100 * kPeriod) << "a stop never waits";
    ASSERT_EQ(fixture.host().tones().size(), 1u);
    EXPECT_EQ(fixture.host().tones()[0].end, 100 * kPeriod);
    // The queue is empty and idle again: the next request starts afresh.
    QueueTone(pc, 1000, 1);
    EXPECT_EQ(pc.Now(), 100 * kPeriod);
    EXPECT_EQ(fixture.host().tones().back().start, 101 * kPeriod);
  }
}

TEST(ToneStop, WhileNothingSoundsChangesNothing) {
  test::PcFixture fixture(kLongScript);
  QueueTone(fixture.pc(), 100, 0);
  QueueTone(fixture.pc(), 100, 0);
  EXPECT_EQ(fixture.pc().Now(), 0);
  EXPECT_TRUE(fixture.host().tones().empty());
  QueueTone(fixture.pc(), 100, 0);
  EXPECT_TRUE(fixture.host().tones().empty());
}

TEST(ToneStop, AtTheProgramsEndSilencesEverything) {
  test::PcFixture fixture(kLongScript);
  QueueTone(fixture.pc(), 1000, 10);
  QueueTone(fixture.pc(), 500, 10);
  fixture.pc().Wait(5 * kPeriod);
  QueueTone(fixture.pc(), 100, 0);
  ASSERT_EQ(fixture.host().tones().size(), 1u);
  EXPECT_EQ(fixture.host().tones()[0].end, 5 * kPeriod);
  // With two tones still queued the answer would have been period 330; after the stop it is the
  // present time.
  EXPECT_EQ(ToneRequestGoOn(fixture.pc()), 5 * kPeriod) << "nothing is left to wait for";
}

// A stop on the very period a waiting tone would begin: that tone is never
// heard, not even for no time at all.
TEST(ToneStop, AtTheBoundaryOfTwoTonesDropsTheOneBeginningThere) {
  test::PcFixture fixture(kLongScript);
  Pc& pc = fixture.pc();
  QueueTone(pc, 1000, 10);
  QueueTone(pc, 500, 10);
  // A start at 1 plus 330 periods puts both the first tone's end and the second's start at 331, so
  // the first is left at its full length.
  pc.Wait(331 * kPeriod);
  QueueTone(pc, 100, 0);
  ASSERT_EQ(fixture.host().tones().size(), 1u);
  EXPECT_EQ(fixture.host().tones()[0].start, 1 * kPeriod);
  EXPECT_EQ(fixture.host().tones()[0].end, 331 * kPeriod);
}

TEST(ToneRequest, WithNoPeriodsHasNoEffectWhateverSounds) {
  test::PcFixture fixture(kLongScript);
  QueueTone(fixture.pc(), 1000, 10);
  QueueTone(fixture.pc(), 500, 10);
  QueueTone(fixture.pc(), 32767, 0.01);
  EXPECT_EQ(fixture.pc().Now(), 0) << "no wait";
  EXPECT_EQ(fixture.host().tones().size(), 2u);
}

// 32767 Hz lies above human hearing, but the tone takes its 33 periods like any other. It ends at
// period 34, so the third request goes on at 33.
TEST(ToneRequest, AnInaudibleToneStillHoldsTheNextOnesBack) {
  test::PcFixture fixture(kLongScript);
  QueueTone(fixture.pc(), 32767, 1);
  QueueTone(fixture.pc(), 1000, 1);
  QueueTone(fixture.pc(), 1000, 1);
  EXPECT_EQ(fixture.pc().Now(), 33 * kPeriod);
  ASSERT_EQ(fixture.host().tones().size(), 3u);
  EXPECT_EQ(fixture.host().tones()[0].divisor, 36);
}

// After the last tone the service is idle from the tick that finds the list
// empty; a request before that tick joins on without a gap, one on or after
// it starts the service again a period later.
TEST(ToneRequest, AfterTheListRanDryStartsTheServiceAgain) {
  struct Case {
    TimerCycles requestAt;
    TimerCycles starts;
  };
  // The last case asks 7 cycles into a period and gets a start with the same 7 cycles: a restarted
  // service counts its periods from the request, not from time 0. In the first case, one cycle
  // before period 34, the old count still holds.
  for (const Case c : {Case{34 * kPeriod - 1, 34 * kPeriod}, Case{34 * kPeriod, 35 * kPeriod},
                       Case{100 * kPeriod + 7, 101 * kPeriod + 7}}) {
    SCOPED_TRACE(c.requestAt);
    test::PcFixture fixture(kLongScript);
    QueueTone(fixture.pc(), 1000, 1);  // from period 1 to period 34
    fixture.pc().Wait(c.requestAt);
    QueueTone(fixture.pc(), 500, 1);
    EXPECT_EQ(fixture.pc().Now(), c.requestAt);
    ASSERT_EQ(fixture.host().tones().size(), 2u);
    EXPECT_EQ(fixture.host().tones()[1].start, c.starts);
    EXPECT_EQ(Periods(fixture.host().tones()[1]), 33);
  }
}

// The answer is a point on the clock. One queued tone leaves room for a second, so it is still the
// present time; with two queued it is the period before the first one ends.
TEST(ToneRequest, ReportsWhenItWouldGoOn) {
  test::PcFixture fixture(kLongScript);
  EXPECT_EQ(ToneRequestGoOn(fixture.pc()), 0);
  QueueTone(fixture.pc(), 1000, 10);
  EXPECT_EQ(ToneRequestGoOn(fixture.pc()), 0);
  QueueTone(fixture.pc(), 500, 10);
  EXPECT_EQ(ToneRequestGoOn(fixture.pc()), 330 * kPeriod);
}

TEST(ToneBreak, PendingBeforeTheRequestEndsTheProgramAtOnce) {
  test::PcFixture fixture("type a\nkey Ctrl+Break\nwait 100");
  Pc& pc = fixture.pc();
  // The two waits take in the key and then the break, with no time passing in the script.
  pc.Wait(std::nullopt);
  pc.Wait(std::nullopt);
  ASSERT_TRUE(pc.BreakPending());
  const std::optional<ProgramEnd> end = test::EndOf([&] { QueueTone(pc, 1000, 1); });
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->reason, EndReason::kBreak);
  EXPECT_EQ(pc.Now(), 0);
  EXPECT_TRUE(pc.keys().Empty()) << "the keys typed are discarded";
  EXPECT_FALSE(pc.BreakPending());
  EXPECT_TRUE(fixture.host().tones().empty());
}

// One request rounds to no periods and the other is a stop. Neither ends the program, and the
// break must stay pending after both.
TEST(ToneBreak, IsNotLookedForByRequestsThatDoNothing) {
  test::PcFixture fixture("key Ctrl+Break\nwait 100");
  Pc& pc = fixture.pc();
  pc.Wait(std::nullopt);
  EXPECT_FALSE(test::EndOf([&] { QueueTone(pc, 1000, 0.01); }).has_value());
  EXPECT_FALSE(test::EndOf([&] { QueueTone(pc, 1000, 0); }).has_value());
  EXPECT_TRUE(pc.BreakPending());
}

TEST(ToneBreak, DuringTheWaitEndsTheProgramThere) {
  test::PcFixture fixture("wait 0.1\ntype a\nwait 0.1\nkey Ctrl+Break\nwait 100");
  Pc& pc = fixture.pc();
  QueueTone(pc, 1000, 10);
  QueueTone(pc, 500, 10);
  // This request would wait until period 330, about 0.57 s. The key at 0.1 s does not end the
  // wait, the break at 0.2 s does, and the third tone is then not scheduled.
  const std::optional<ProgramEnd> end = test::EndOf([&] { QueueTone(pc, 1000, 10); });
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->reason, EndReason::kBreak);
  EXPECT_EQ(fixture.host().Now(), std::chrono::milliseconds(200));
  EXPECT_TRUE(pc.keys().Empty());
  EXPECT_FALSE(pc.BreakPending());
  EXPECT_EQ(fixture.host().tones().size(), 2u);
}

TEST(ToneWait, KeepsTheKeysTypedMeanwhile) {
  test::PcFixture fixture("wait 0.1\ntype a\nkey Shift\nwait 100");
  Pc& pc = fixture.pc();
  QueueTone(pc, 1000, 10);
  QueueTone(pc, 500, 10);
  QueueTone(pc, 1000, 10);
  // The key events at 0.1 s do not cut the wait short. Shift by itself puts nothing in the buffer,
  // so only the 'a' is left to read.
  EXPECT_EQ(pc.Now(), 330 * kPeriod);
  const std::optional<KeyPress> key = pc.keys().Take();
  ASSERT_TRUE(key.has_value());
  EXPECT_EQ(key->character, 'a');
  EXPECT_TRUE(pc.keys().Empty());
}

// A host that always wakes the program `late` after its deadline, as a busy
// machine does.
class LateHost : public Host {
 public:
  explicit LateHost(Nanoseconds late) : late_(late) {}
  Nanoseconds Now() override { return now_; }
  CalendarTime StartTime() override { return {}; }
  void Present(const VideoMemory&) override {}
  // Jumps straight to the deadline plus the delay and reports a timeout, so no real time passes. A
  // deadline is required, since it is read without a check.
  HostEvent WaitEvent(std::optional<Nanoseconds> deadline) override {
    now_ = *deadline + late_;
    return HostEvent::Of(HostEventKind::kTimeout);
  }
  void SoundTone(const ScheduledTone& tone) override { tones.push_back(tone); }
  void StopTones(TimerCycles) override {}
  void RingBell() override {}
  void Shutdown(int) override {}

  std::vector<ScheduledTone> tones;

 private:
  Nanoseconds late_;
  Nanoseconds now_{0};
};

TEST(ToneWait, WokenLateStillGoesOnInTheTurnItWaitedFor) {
  // Later than the one service period in which the request may go on.
  constexpr Nanoseconds kLate = std::chrono::milliseconds(5);
  LateHost host(kLate);
  Pc pc(host, Font{}, Font{});
  QueueTone(pc, 1000, 10);
  QueueTone(pc, 500, 10);
  QueueTone(pc, 1000, 10);
  // 5 ms is nearly three periods, so the third request wakes after the first tone has already
  // ended at 331. It must go on at that wake-up, counting the turn at 330 as its own, rather than
  // wait for a further one.
  EXPECT_EQ(host.Now(), TimeOfCycle(330 * kPeriod) + kLate) << "the turn was missed: a whole tone lost";
  QueueTone(pc, 500, 10);
  EXPECT_EQ(host.Now(), TimeOfCycle(660 * kPeriod) + kLate);
  ASSERT_EQ(host.tones.size(), 4u);
  // The lateness must not show in the sound: the tone already queued ahead covers the delay, so
  // each tone starts where the one before it ended.
  for (std::size_t i = 1; i < host.tones.size(); ++i) EXPECT_EQ(host.tones[i].start, host.tones[i - 1].end) << i;
}

}  // namespace
}  // namespace vornak
