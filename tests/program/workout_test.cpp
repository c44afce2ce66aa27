// The workout branch through the whole program on the simulated PC: the
// countdowns, the paced strokes and rests with their tones, the rower on the
// strip, the pulse count and the progression.
#include <gtest/gtest.h>

#include <map>

#include "host/frame_render.h"
#include "host/png/png_file.h"
#include "platform/console/text_console.h"
#include "platform/graphics/blit.h"
#include "screens/course_display.h"
#include "storage/record_file.h"
#include "storage/rower_image_file.h"
#include "support/pc_fixture.h"
#include "support/profile_files.h"
#include "support/program_run.h"

namespace vornak {
namespace {

using test::RunScript;
using test::SaveProfile;

constexpr std::uint16_t kDivisor1000 = 1193, kDivisor500 = 2386, kDivisor200 = 5965, kDivisor100 = 11931;

struct ToneKind {
  std::uint16_t divisor;
  TimerCycles periods;
  bool operator<(const ToneKind& other) const {
    return divisor != other.divisor ? divisor < other.divisor : periods < other.periods;
  }
};

// Tones by pitch and length in service periods. The countdowns' beeps count
// by pitch alone (length 0): the stop after a countdown cuts its last pair
// in the last period.
std::map<ToneKind, int> CountTones(const std::vector<ScheduledTone>& tones) {
  std::map<ToneKind, int> counts;
  for (const ScheduledTone& tone : tones) {
    const bool beep = tone.divisor == kDivisor1000 || tone.divisor == kDivisor500;
    ++counts[{tone.divisor, beep ? 0 : (tone.end - tone.start) / 2048}];
  }
  return counts;
}

// S, then a shot of the strip at the beats question, the answer, and X.
std::string WorkoutScript(const std::string& beats = "30") {
  return "until SELECTION:? \ntype s\nkey Enter\nuntil # BEATS =? \nshot strip.png\nscreen\ntype " + beats +
         "\nkey Enter\nuntil SELECTION:? \ntype x\nkey Enter\n";
}

// The strip as it should stand after the workout: the course of
// `repetitions` with the return picture at x, in the pulse prompt's colours.
IndexedImage ExpectedStrip(std::int16_t repetitions, float x) {
  RowerImage a{}, b{};
  LoadRowerImages(a, b, 500, RealFileSystem());
  test::PcFixture fixture;
  Pc& pc = fixture.pc();
  DrawCourse(pc, 42, 610, repetitions, b);
  BlitImage(pc, 0, 4, b);
  BlitImage(pc, x, 4, b);
  SetColours(pc, 15, 6);
  IndexedImage image;
  RenderFrame(pc.video(), FrameOptions{}, image);
  return image;
}

void ExpectRowerAt(std::int16_t repetitions, float x) {
  IndexedImage shot;
  std::string error;
  ASSERT_TRUE(ReadPng("strip.png", shot, error)) << error;
  const IndexedImage expected = ExpectedStrip(repetitions, x);
  ASSERT_EQ(shot.width, expected.width);
  for (int y = 10; y <= 60; ++y) {
    for (int column = 0; column < 640; ++column) {
      const std::size_t i = static_cast<std::size_t>(y * 640 + column);
      ASSERT_EQ(shot.colours[i], expected.colours[i]) << "strip pixel " << column << "," << y;
    }
  }
}

class Workout : public ::testing::Test {
 protected:
  test::ScratchDirectory directory_;
};

TEST_F(Workout, LevelOneAtRateFifteen) {
  SaveProfile(1, 15);
  const test::ProgramRun run = RunScript(WorkoutScript(), RealFileSystem());
  ASSERT_EQ(run.status, 0) << run.output;
  std::map<ToneKind, int> counts = CountTones(run.tones);
  EXPECT_EQ((counts[{kDivisor1000, 0}]), 20);  // 15 pairs, then 5
  EXPECT_EQ((counts[{kDivisor500, 0}]), 20);
  EXPECT_EQ((counts[{kDivisor200, 165}]), 75);  // 5 repetitions of 15 strokes
  EXPECT_EQ((counts[{kDivisor100, 165}]), 75);
  EXPECT_EQ((counts[{kDivisor100, 33}]), 4 * 15 * 2 + 15);  // four rests of 15 cycles, the pulse
  ExpectRowerAt(5, 570);
}

TEST_F(Workout, RowerEndsWhereTheRoundingOfStrokesLeavesIt) {
  struct Case {
    std::int16_t level, rate;
    int strokes;
    float x;
  };
  for (const Case c :
       {Case{2, 15, 5 * 22, 557.33f}, Case{2, 5, 5 * 8, 608}, Case{9, 20, 1 * 240, 570}, Case{10, 8, 1 * 120, 570}}) {
    SaveProfile(c.level, c.rate);
    const test::ProgramRun run = RunScript(WorkoutScript(), RealFileSystem());
    ASSERT_EQ(run.status, 0) << run.output;
    std::map<ToneKind, int> counts = CountTones(run.tones);
    EXPECT_EQ((counts[{kDivisor200, 165}]), c.strokes) << c.level << " at " << c.rate;
    if (c.level >= 9) {
      EXPECT_EQ((counts[{kDivisor100, 33}]), 15) << "no rest at level " << c.level;
    }
    ExpectRowerAt(c.level >= 9 ? 1 : 5, c.x);
  }
}

// A half stroke lasts whole seconds, 30 / rate rounded to the nearest (a
// half to the even one), so rate 20 paces like 15 and 25 like 30.
struct HalfStrokeCase {
  const char* name;
  std::int16_t rate;
  double seconds;
};

class HalfStrokes : public Workout, public ::testing::WithParamInterface<HalfStrokeCase> {};

TEST_P(HalfStrokes, ArePacedInWholeSecondsOnTheClock) {
  const HalfStrokeCase& c = GetParam();
  SaveProfile(9, c.rate);  // 1 repetition of 12 minutes: 12 x rate strokes, no rest
  const test::ProgramRun run = RunScript(WorkoutScript(), RealFileSystem());
  ASSERT_EQ(run.status, 0);
  std::vector<TimerCycles> starts;
  for (const ScheduledTone& tone : run.tones) {
    if (tone.divisor == kDivisor200 || (tone.divisor == kDivisor100 && tone.end - tone.start == 165 * 2048)) {
      starts.push_back(tone.start);
    }
  }
  ASSERT_EQ(starts.size(), 2u * 12u * static_cast<std::size_t>(c.rate));
  for (std::size_t i = 1; i < starts.size(); ++i) {
    const double half = static_cast<double>(starts[i] - starts[i - 1]) / kTimerHz;
    ASSERT_NEAR(half, c.seconds, 0.06) << "half stroke " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Rates, HalfStrokes,
                         ::testing::Values(HalfStrokeCase{"Rate10ThreeSeconds", 10, 3.0},
                                           HalfStrokeCase{"Rate15TwoSeconds", 15, 2.0},
                                           HalfStrokeCase{"Rate20LikeRate15", 20, 2.0},
                                           HalfStrokeCase{"Rate25LikeRate30", 25, 1.0},
                                           HalfStrokeCase{"Rate30OneSecond", 30, 1.0}),
                         [](const ::testing::TestParamInfo<HalfStrokeCase>& param) {
                           return std::string(param.param.name);
                         });

TEST_F(Workout, ANeverSetUpProfileRunsNoStrokes) {
  const test::ProgramRun run = RunScript(WorkoutScript(), RealFileSystem());
  ASSERT_EQ(run.status, 0) << run.output;
  std::map<ToneKind, int> counts = CountTones(run.tones);
  EXPECT_EQ((counts[{kDivisor200, 165}]), 0);
  EXPECT_EQ((counts[{kDivisor1000, 0}]), 20);
}

TEST_F(Workout, RateZeroStillRestsBetweenRepetitions) {
  SaveProfile(1, 0);
  const test::ProgramRun run = RunScript(WorkoutScript(), RealFileSystem());
  ASSERT_EQ(run.status, 0) << run.output;
  std::map<ToneKind, int> counts = CountTones(run.tones);
  EXPECT_EQ((counts[{kDivisor200, 165}]), 0);
  EXPECT_EQ((counts[{kDivisor100, 33}]), 4 * 15 * 2 + 15);
}

}  // namespace
}  // namespace vornak
