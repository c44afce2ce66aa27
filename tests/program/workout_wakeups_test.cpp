// Wake-ups that bring the workout no key, and keys typed at one instant: the
// tones of a workout are compared whole with those of the same workout
// without them.
#include <gtest/gtest.h>

#include "support/profile_files.h"
#include "support/program_run.h"

namespace vornak {
namespace {

using test::RunScript;
using test::SaveProfile;

constexpr std::uint16_t kDivisor100 = 11931;
constexpr TimerCycles kBlipCycles = 33 * 2048;

std::string Workout(const std::string& during, const std::string& beats = "30") {
  return "until SELECTION:? \ntype s\nkey Enter\n" + during + "until # BEATS =? \ntype " + beats +
         "\nkey Enter\nuntil SELECTION:? \ntype x\nkey Enter\n";
}

// Everything that sounded, as the tone log writes it.
std::vector<std::string> ToneLog(const test::ProgramRun& run) {
  std::vector<std::string> lines;
  for (const ScheduledTone& tone : run.tones) {
    lines.push_back(std::to_string(tone.start) + " " + std::to_string(tone.end) + " " + std::to_string(tone.divisor));
  }
  return lines;
}

std::vector<ScheduledTone> Blips(const test::ProgramRun& run) {
  std::vector<ScheduledTone> blips;
  for (const ScheduledTone& tone : run.tones) {
    if (tone.divisor == kDivisor100 && tone.end - tone.start == kBlipCycles) blips.push_back(tone);
  }
  return blips;
}

class WorkoutWakeups : public ::testing::Test {
 protected:
  // The tone log of a level 2 workout at `rate` with `during` in its script.
  std::vector<std::string> LevelTwo(std::int16_t rate, const std::string& during) {
    SaveProfile(2, rate);
    const test::ProgramRun run = RunScript(Workout(during), RealFileSystem());
    EXPECT_EQ(run.status, 0) << run.output;
    return ToneLog(run);
  }

  test::ScratchDirectory directory_;
};

// Shift, Ctrl and Alt alone, and a break held for the next tone, wake the
// program inside a half stroke without giving it a key: the half ends where
// it would have ended anyway.
TEST_F(WorkoutWakeups, ModifiersAndAHeldBreakChangeNoToneOfAHalfStroke) {
  struct Case {
    std::int16_t rate;
    const char* during;
  };
  const Case cases[] = {
      {15, "until STROKE\nwait 1.5\nkey Shift\n"},
      {15, "until STROKE\nwait 0.3\nkey Alt\nwait 1.2\nkey Ctrl\nwait 1\nkey Shift\nwait 0.9\nkey Alt Ctrl\n"},
      {10, "until STROKE\nwait 2.9\nkey Shift\n"},
      {10, "until RETURN\nwait 2.95\nkey Alt\nwait 0.5\nkey Ctrl\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.during);
    const std::vector<std::string> plain = LevelTwo(c.rate, "");
    EXPECT_EQ(LevelTwo(c.rate, c.during), plain);
  }
}

// A break during a half stroke is acted on at the next tone request, which
// comes when the half has run its full length.
TEST_F(WorkoutWakeups, AHeldBreakLeavesTheHalfItFellInWhole) {
  SaveProfile(2, 15);
  const test::ProgramRun plain = RunScript(Workout(""), RealFileSystem());
  SaveProfile(2, 15);
  const test::ProgramRun broken = RunScript(
      "until SELECTION:? \ntype s\nkey Enter\nuntil STROKE\nwait 1.5\nkey Ctrl+Break\n"
      "until Hit any key\nscreen\nwait 0.5\ntype q\n",
      RealFileSystem());
  ASSERT_EQ(broken.status, 0) << broken.output;
  const std::size_t at = broken.output.find("--- screen at ");
  ASSERT_NE(at, std::string::npos);
  const double brokeAt = std::stod(broken.output.substr(at + 14));
  // The return's tone would have gone on one service period after the request.
  ASSERT_GT(plain.tones.size(), broken.tones.size());
  const ScheduledTone& returnTone = plain.tones[broken.tones.size()];
  EXPECT_NEAR(brokeAt, static_cast<double>(returnTone.start - 2048) / kTimerHz, 0.0005);
  EXPECT_NE(broken.output.find("*Break*"), std::string::npos) << broken.output;
}

// Keys typed at one instant in the pulse count end one sleep, not one each.
// They stay in the buffer and become the count (spaces in a number are
// dropped, so each is 3).
TEST_F(WorkoutWakeups, KeysTypedTogetherInThePulseCountEndOneSleep) {
  std::vector<std::vector<std::string>> logs;
  for (const char* typed : {"3", "3 ", "3  "}) {
    SCOPED_TRACE(typed);
    SaveProfile(1, 15);
    const test::ProgramRun run = RunScript(
        Workout(std::string("until PULSE\nuntil COUNT # -  5\nwait 0.3\ntype ") + typed + "\n", ""), RealFileSystem());
    EXPECT_EQ(run.status, 0) << run.output;
    logs.push_back(ToneLog(run));
    EXPECT_EQ(logs.back(), logs.front());
  }
}

TEST_F(WorkoutWakeups, KeysTypedTogetherInARestShortenOneHalfCycle) {
  SaveProfile(1, 15);
  const test::ProgramRun run = RunScript(Workout("until REST\nwait 0.5\ntype ab\n"), RealFileSystem());
  ASSERT_EQ(run.status, 0);
  const std::vector<ScheduledTone> blips = Blips(run);
  ASSERT_GE(blips.size(), 3u);
  const auto seconds = [](TimerCycles cycles) { return static_cast<double>(cycles) / kTimerHz; };
  EXPECT_NEAR(seconds(blips[1].start - blips[0].start), 0.5, 0.01);
  EXPECT_NEAR(seconds(blips[2].start - blips[1].start), 1.95, 0.03);
}

}  // namespace
}  // namespace vornak
