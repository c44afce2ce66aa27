// Keys during a workout, the pulse count and its question, the progression,
// a workout across midnight and the title: whole-program runs.
#include <gtest/gtest.h>

#include "support/profile_files.h"
#include "support/program_run.h"

namespace vornak {
namespace {

using test::RunScript;
using test::SaveProfile;

// Each divisor is the PC timer's rate of about 1,193,182 Hz over the pitch, cut to a whole number:
// 1,193,182 / 200 = 5965.9 gives 5965.
constexpr std::uint16_t kDivisor200 = 5965, kDivisor100 = 11931;
// Tone lengths are whole multiples of this many timer cycles, which lets the tests compare them
// exactly: 165 periods are 337,920 cycles, about 0.28 s, and 33 are about 0.06 s.
constexpr TimerCycles kPeriod = 2048;

double Seconds(TimerCycles cycles) { return static_cast<double>(cycles) / kTimerHz; }

// Pitch alone is not enough to pick a tone: the return half of a stroke and the blip of a rest
// both sound at 100 Hz and differ only in length, 165 periods against 33. The order of the tones
// is kept, so neighbours in the result can be timed against each other.
std::vector<ScheduledTone> Of(const std::vector<ScheduledTone>& tones, std::uint16_t divisor, TimerCycles periods) {
  std::vector<ScheduledTone> found;
  for (const ScheduledTone& tone : tones) {
    if (tone.divisor == divisor && tone.end - tone.start == periods * kPeriod) found.push_back(tone);
  }
  return found;
}

// The n-th screen block of a run's output.
std::string Screen(const std::string& output, int n) {
  // Counting starts at 0. After the first hit the search begins one character further on, or it
  // would find the same marker again; too few screens give an empty string, and the last block
  // runs to the end of the output.
  std::size_t at = 0;
  for (int i = 0; i <= n; ++i) {
    at = output.find("--- screen at", at + (i == 0 ? 0 : 1));
    if (at == std::string::npos) return {};
  }
  const std::size_t end = output.find("--- screen at", at + 1);
  return output.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

class WorkoutKeys : public ::testing::Test {
 protected:
  test::ScratchDirectory directory_;
};

TEST_F(WorkoutKeys, AKeyDuringARestEndsThatSleepAndTheNextHalfStroke) {
  SaveProfile(1, 15);
  const test::ProgramRun run = RunScript(
      "until SELECTION:? \ntype s\nkey Enter\nuntil REST\nwait 0.5\ntype k\n"
      "until # BEATS =? \ntype 30\nkey Enter\nuntil SELECTION:? \ntype x\nkey Enter\n",
      RealFileSystem());
  ASSERT_EQ(run.status, 0);
  const std::vector<ScheduledTone> blips = Of(run.tones, kDivisor100, 1 * 33);
  ASSERT_GE(blips.size(), 3u);
  // The first rest sleep lasted about half a second instead of about two.
  EXPECT_NEAR(Seconds(blips[1].start - blips[0].start), 0.5, 0.01);
  // The key is still unread at this point, yet the second sleep runs its full length: a sleep is
  // ended by a key arriving, not by one already waiting.
  EXPECT_NEAR(Seconds(blips[2].start - blips[1].start), 1.95, 0.03);
  // The first half stroke after the rest took the key at once.
  const std::vector<ScheduledTone> strokes = Of(run.tones, kDivisor200, 165);
  const std::vector<ScheduledTone> returns = Of(run.tones, kDivisor100, 165);
  // Level 1 at rate 15 has 15 strokes in a repetition, so indexes 0 to 14 lie before the first
  // rest and 15 is the first stroke after it.
  ASSERT_GE(strokes.size(), 16u);
  // The first half took the waiting key at once; the second lasted its 2 s.
  EXPECT_LT(Seconds(returns[15].start - strokes[15].start), 0.3);
  // Undisturbed, two strokes start 4 s apart. Here the first half takes no time and the second
  // counts its 2 s from its own start, not from its tone, which had to wait about 0.28 s for the
  // stroke's tone to finish.
  EXPECT_NEAR(Seconds(strokes[16].start - strokes[15].start), 2.0, 0.06);
}

TEST_F(WorkoutKeys, AHeldKeyRacesTheStrokesAtTheSpeedOfTheTones) {
  SaveProfile(9, 10);
  std::string script = "until SELECTION:? \ntype s\nkey Enter\nuntil STROKE\n";
  // A hundred keys 0.05 s apart imitate a key held for 5 s.
  for (int i = 0; i < 100; ++i) script += "type k\nwait 0.05\n";
  script += "until # BEATS =? \ntype 30\nkey Enter\nuntil SELECTION:? \ntype x\nkey Enter\n";
  const test::ProgramRun run = RunScript(script, RealFileSystem());
  ASSERT_EQ(run.status, 0);
  // While the key is held every half ends at its first look at the keys:
  // the halves follow each other as fast as the tone queue lets them.
  std::vector<ScheduledTone> halves;
  for (const ScheduledTone& tone : run.tones) {
    if (tone.end - tone.start == 165 * kPeriod) halves.push_back(tone);
  }
  // The keys shorten halves but skip none: 12 minutes at 10 strokes a minute are 120 strokes, or
  // 240 halves.
  ASSERT_EQ(halves.size(), 240u);
  int joined = 0;
  for (std::size_t i = 1; i < halves.size(); ++i) {
    // Exact equality means the tone was queued behind the one before it. Halves of the normal 3 s
    // would leave a gap of about 2.7 s.
    if (halves[i].start == halves[i - 1].end) ++joined;
  }
  // In 5 s there is room for about 17 tones of 0.28 s end to end, so 15 leaves a little slack.
  EXPECT_GE(joined, 15);
}

TEST_F(WorkoutKeys, PulseCountOnBrownWithOnlyTheSeconds) {
  SaveProfile(9, 30);
  const test::ProgramRun run = RunScript(
      "until SELECTION:? \ntype s\nkey Enter\nuntil PULSE\nscreen\nstate\nuntil COUNT # -  15\nscreen\n"
      "until # BEATS =? \ntype 1\nkey Enter\nuntil SELECTION:? \ntype x\nkey Enter\n",
      RealFileSystem());
  ASSERT_EQ(run.status, 0);
  const std::string first = Screen(run.output, 0);
  // The leading line break pins each text to its column and proves the rest of the row empty. The
  // texts are centred on 80 columns: (80 - 5) / 2 gives 37 for PULSE, and a second digit in the
  // count moves its line from column 34 to 33.
  EXPECT_NE(first.find("\n" + std::string(37, ' ') + "PULSE\n\n\n\n\n" + std::string(34, ' ') + "COUNT # -  1\n"),
            std::string::npos)
      << first;
  EXPECT_NE(run.output.find("mode=graphics fg=15 bg=6"), std::string::npos);
  EXPECT_NE(Screen(run.output, 1).find(std::string(33, ' ') + "COUNT # -  15\n"), std::string::npos);
}

// The digit waits in the keyboard buffer until the question reads it, so Enter alone completes the
// answer: 9 beats in 15 s, times 4, is 36 a minute.
TEST_F(WorkoutKeys, ALetterTypedDuringThePulseCountStartsTheBeatsLine) {
  SaveProfile(9, 30);
  const test::ProgramRun run = RunScript(
      "until SELECTION:? \ntype s\nkey Enter\nuntil PULSE\nuntil COUNT # -  3\ntype 9\nuntil # BEATS =? \nscreen\n"
      "key Enter\nuntil SELECTION:? \ntype x\nkey Enter\n",
      RealFileSystem());
  ASSERT_EQ(run.status, 0);
  EXPECT_NE(run.output.find("\n         # BEATS =? 9\n"), std::string::npos) << run.output;
  EXPECT_EQ(test::SavedProfile().level, 10);  // 36 a minute is far below the zone
}

TEST_F(WorkoutKeys, TheBeatsMoveTheLevelAndTheRecordKeepsTodaysDate) {
  SaveProfile(3, 30);  // age 30: the zone is 133 to 171
  const test::ProgramRun run = RunScript(
      "until SELECTION:? \ntype s\nkey Enter\nuntil # BEATS =? \ntype 28\nkey Enter\n"
      "until SELECTION:? \nscreen\ntype x\nkey Enter\n",
      RealFileSystem());
  ASSERT_EQ(run.status, 0);
  const TrainerRecord record = test::SavedProfile();
  EXPECT_EQ(record.level, 4);
  // The 28 beats make 112 a minute, below the zone, so the level rises by one. The 112 itself does
  // not stay in the record: all three entries hold 171, the top of the zone.
  EXPECT_EQ(record.pulse.rates, (std::array<std::int16_t, 3>{171, 171, 171}));
  EXPECT_EQ(record.lastDate, "07-15-1990");
  EXPECT_NE(run.output.find("Lt.DATE: 07-15-1990"), std::string::npos);
  // The panel after the workout already shows the new level's plan; level 1 shows 5 repetitions of
  // 1 minute.
  EXPECT_NE(run.output.find("# Reps :  4                            Mn.WORK:  3"), std::string::npos) << run.output;
}

// Four times 9000 is 36,000, more than the record's signed 16-bit pulse entries can hold. The
// question is put again in the same run, and the second answer is stored as 40 x 4 = 160.
TEST_F(WorkoutKeys, ABeatCountNoPulseCanHaveIsAskedAgain) {
  SaveProfile(9, 30);
  const test::ProgramRun run = RunScript(
      "until SELECTION:? \ntype s\nkey Enter\nuntil # BEATS =? \ntype 9000\nkey Enter\nuntil Redo from start\n"
      "screen\ntype 40\nkey Enter\nuntil SELECTION:? \ntype x\nkey Enter\n",
      RealFileSystem());
  ASSERT_EQ(run.status, 0);
  EXPECT_NE(run.output.find("# BEATS =? 9000\n\nRedo from start\n"), std::string::npos) << run.output;
  EXPECT_EQ(test::SavedProfile().pulse.rates[0], 160);
}

TEST_F(WorkoutKeys, HalvesAcrossMidnightLastTheirSeconds) {
  SaveProfile(9, 10);
  CalendarTime start;
  // Midnight comes 30 s into the run, and the 12 minutes of strokes carry on well past it. Pacing
  // by the time of day alone would break where the clock returns to zero.
  start.hour = 23, start.minute = 59, start.second = 30;
  const test::ProgramRun run = RunScript(
      "until SELECTION:? \ntype s\nkey Enter\nuntil # BEATS =? \ntype 30\nkey Enter\nuntil SELECTION:? \n"
      "type x\nkey Enter\n",
      RealFileSystem(), start);
  ASSERT_EQ(run.status, 0);
  std::vector<TimerCycles> starts;
  for (const ScheduledTone& tone : run.tones) {
    if (tone.end - tone.start == 165 * kPeriod) starts.push_back(tone.start);
  }
  ASSERT_EQ(starts.size(), 240u);
  for (std::size_t i = 1; i < starts.size(); ++i) {
    ASSERT_NEAR(Seconds(starts[i] - starts[i - 1]), 3.0, 0.06) << "half " << i;
  }
  // The date is read when the workout ends, so it is the day after the start.
  EXPECT_EQ(test::SavedProfile().lastDate, "07-16-1990");
}

TEST_F(WorkoutKeys, TitleBoxThenAKeyEndsItsPause) {
  const test::ProgramRun run = RunScript("screen\nwait 1\ntype q\nuntil SELECTION:? \nscreen\n", RealFileSystem());
  // The script ends at the menu without X, so the program is still running, which is status 2.
  EXPECT_EQ(run.status, 2);
  const std::string title = Screen(run.output, 0);
  const std::string box = std::string(30, ' ') + "********************\n";
  const std::string side = std::string(30, ' ') + "*                  *\n";
  EXPECT_NE(title.find("\n" + box + side + std::string(30, ' ') + "* QUIRDEL  SYSTEMS *\n" + side + box),
            std::string::npos)
      << title;
  EXPECT_NE(
      title.find("\n" + std::string(33, ' ') + "VORNAK MASTER\n" + std::string(28, ' ') + "VERSION 2.0 * JULY 1990\n"),
      std::string::npos);
  // The pause ended at the key, which then stood in the menu's line.
  const std::string menu = Screen(run.output, 1);
  // Both the key and this screen fall at 1 s, so nothing was left of the pause; without a key the
  // menu comes only after about 3 s.
  EXPECT_NE(menu.find("--- screen at 1.000"), std::string::npos) << menu;
  EXPECT_NE(menu.find("    SELECTION:? q\n"), std::string::npos) << menu;
}

}  // namespace
}  // namespace vornak
