/*
 * These tests pin the training tables and the rules that move a trainer's level and tension from a
 * pulse reading. They check in turn the workout derived for a level, the heart-rate zone looked up
 * for an age, the formula behind the zone rows, the progression rules and the limits of a reading.
 * The tests share no state: wherever tables are needed, they are filled afresh through one helper.
 * The progression rules run as a parameterized suite whose cases give a record before and after
 * one reading.
 */
#include "training/internal/training_tables.h"

#include <gtest/gtest.h>

#include "platform/program_end.h"
#include "training/internal/progression.h"

namespace vornak {
namespace {

TrainingTables Filled() {
  TrainingTables tables;
  FillTables(tables);
  return tables;
}

TEST(TrainingTables, WorkoutOfEachLevel) {
  struct Case {
    std::int16_t level, repetitions;
    float work;
    std::int16_t rest;
  };
  const TrainingTables tables = Filled();
  for (const Case c : {Case{0, 0, 0, 0}, Case{1, 5, 1, 1}, Case{2, 5, 1.5f, 1}, Case{7, 2, 7, 1}, Case{9, 1, 12, 0},
                       Case{10, 1, 15, 0}, Case{11, 0, 0, 0}, Case{-1, 0, 0, 0}, Case{32767, 0, 0, 0}}) {
    // The -9 is no expected result, so a call that left an output unwritten would fail. Levels
    // outside 1 to 10 must write zeros, not keep the old values.
    std::int16_t repetitions = -9, rest = -9;
    float work = -9;
    DeriveWorkout(tables, c.level, repetitions, work, rest);
    EXPECT_EQ(repetitions, c.repetitions) << c.level;
    EXPECT_EQ(work, c.work) << c.level;
    EXPECT_EQ(rest, c.rest) << c.level;
  }
}

TEST(TrainingTables, ZoneOfAge) {
  struct Case {
    std::int16_t age, lower, upper;
  };
  const TrainingTables tables = Filled();
  // An age takes the row of the last multiple of five at or below it: 42 uses the row of 40, so (7
  // * 180 + 5) / 10 = 126 and 162. Below 15 the zone is 0 to 0, and from 70 upwards the last row
  // holds, even for 32767.
  for (const Case c : {Case{10, 0, 0}, Case{14, 0, 0}, Case{15, 144, 185}, Case{19, 144, 185}, Case{42, 126, 162},
                       Case{72, 105, 135}, Case{74, 105, 135}, Case{75, 105, 135}, Case{9, 0, 0}, Case{-5, 0, 0},
                       Case{-32768, 0, 0}, Case{32767, 105, 135}}) {
    std::int16_t lower = -1, upper = -1;
    LookUpZone(tables, c.age, lower, upper);
    EXPECT_EQ(lower, c.lower) << c.age;
    EXPECT_EQ(upper, c.upper) << c.age;
  }
}

TEST(TrainingTables, ZonesAreSeventyAndNinetyPercent) {
  const TrainingTables tables = Filled();
  // Row 0 is left out because it does not follow the formula. Row 1 is age 15: (7 * 205 + 5) / 10
  // = 144 and (9 * 205 + 5) / 10 = 185, where the added 5 rounds to the nearest whole number.
  for (std::size_t row = 1; row < tables.zones.size(); ++row) {
    const ZoneRow& zone = tables.zones[row];
    EXPECT_EQ(zone.age, static_cast<std::int16_t>(5 * row + 10));
    EXPECT_EQ(zone.lower, (7 * (220 - zone.age) + 5) / 10) << zone.age;
    EXPECT_EQ(zone.upper, (9 * (220 - zone.age) + 5) / 10) << zone.age;
  }
}

struct ProgressionCase {
  // Becomes the last part of the test's name, so it must be unique in the suite and hold only
  // characters that GoogleTest allows there.
  const char* name;
  std::int16_t level, tension;
  std::array<std::int16_t, 3> before;
  // Beats counted in 15 seconds; the history stores four times this number.
  std::int16_t beats15;
  std::int16_t levelAfter, tensionAfter;
  std::array<std::int16_t, 3> after;
};

class Progression : public ::testing::TestWithParam<ProgressionCase> {};

// Age 15: lower 144, upper 185.
TEST_P(Progression, MovesLevelAndTension) {
  const ProgressionCase& c = GetParam();
  TrainerRecord record;
  record.age = 15;
  record.level = c.level;
  record.tension = c.tension;
  record.pulse.rates = c.before;
  // The new rate enters at the front and the oldest drops out, unless a rule fires and resets the
  // history.
  ApplyProgression(Filled(), record, c.beats15);
  EXPECT_EQ(record.level, c.levelAfter);
  EXPECT_EQ(record.tension, c.tensionAfter);
  EXPECT_EQ(record.pulse.rates, c.after);
}

// The history after a reset at age 15: the zone's upper value in all three places. That value is
// neither low nor high, so readings from before the reset cannot fire a rule again.
constexpr std::array<std::int16_t, 3> kTop = {185, 185, 185};

// The cases sit on both sides of each threshold, since the comparisons are strict. With lower 144,
// one rate under 124, two under 134 or three under 144 raise the level: 30 beats give 120 and
// fire, 31 give 124 and do not. Three rates above 185 lower it.
INSTANTIATE_TEST_SUITE_P(
    Rules, Progression,
    ::testing::Values(ProgressionCase{"InZoneShiftsOnly", 3, 2, {150, 160, 170}, 40, 3, 2, {160, 150, 160}},
                      ProgressionCase{"OneFarTooLow", 3, 2, {150, 150, 150}, 30, 4, 2, kTop},
                      ProgressionCase{
                          "ExactlyTwentyBelowIsNotEnough", 3, 2, {150, 150, 150}, 31, 3, 2, {124, 150, 150}},
                      ProgressionCase{"TwoVeryLow", 3, 2, {130, 150, 150}, 33, 4, 2, kTop},
                      ProgressionCase{"SecondExactlyTenBelow", 3, 2, {134, 150, 150}, 33, 3, 2, {132, 134, 150}},
                      ProgressionCase{"ThreeLow", 3, 2, {140, 143, 150}, 35, 4, 2, kTop},
                      ProgressionCase{"ThirdAtLowerIsNotLow", 3, 2, {140, 144, 150}, 35, 3, 2, {140, 140, 144}},
                      ProgressionCase{"UpFromTenWrapsToOneWithMoreTension", 10, 5, {150, 150, 150}, 20, 1, 6, kTop},
                      ProgressionCase{"ThreeHigh", 3, 2, {190, 190, 150}, 47, 2, 2, kTop},
                      ProgressionCase{"AtUpperIsNotHigh", 3, 2, {185, 190, 150}, 47, 3, 2, {188, 185, 190}},
                      ProgressionCase{"ThirdAtUpperIsNotHigh", 3, 2, {190, 185, 150}, 47, 3, 2, {188, 190, 185}},
                      ProgressionCase{"DownFromOneWrapsToTenWithLessTension", 1, 3, {190, 190, 150}, 47, 10, 2, kTop},
                      ProgressionCase{"DownFromOneAtTensionOneOnlyResets", 1, 1, {190, 190, 150}, 47, 1, 1, kTop},
                      ProgressionCase{"NegativeReadingsAreLow", 5, 1, {-4, -8, 150}, -1, 6, 1, kTop}),
    [](const ::testing::TestParamInfo<ProgressionCase>& param) { return std::string(param.param.name); });

TEST(ProgressionLimits, ABeatCountWhoseRateDoesNotFitIsOverflow) {
  TrainerRecord record;
  // 8192 * 4 is 32768, one more than a 16-bit rate can hold, while 8191 * 4 = 32764 still fits.
  // The same record is used for both calls.
  EXPECT_THROW(ApplyProgression(Filled(), record, 8192), ProgramEnd);
  ApplyProgression(Filled(), record, 8191);
  EXPECT_EQ(record.pulse.rates[0], 32764);
}

TEST(ProgressionLimits, ResetPulseHistoryTakesTheUpperValue) {
  TrainerRecord record;
  record.age = 42;
  ResetPulseHistory(Filled(), record);
  EXPECT_EQ(record.pulse.rates, (std::array<std::int16_t, 3>{162, 162, 162}));
  // Below the first zone row the upper value is 0, so the history is filled with zeros.
  record.age = 12;
  ResetPulseHistory(Filled(), record);
  EXPECT_EQ(record.pulse.rates, (std::array<std::int16_t, 3>{0, 0, 0}));
}

}  // namespace
}  // namespace vornak
