// Setting up, editing and keeping the profile, through the whole program.
#include <gtest/gtest.h>

#include <filesystem>

#include "storage/record_file.h"
#include "storage/record_layout.h"
#include "support/golden.h"
#include "support/profile_files.h"
#include "support/program_run.h"

namespace vornak {
namespace {

using test::ExpectGolden;
using test::RunScript;

// Answers to the reset dialogue, then X.
const char* const kNewProfile =
    "until SELECTION:? \ntype c\nkey Enter\n"
    "until Proceed ? \ntype y\nkey Enter\n"
    "until NAME: ? \ntype Anna Berg\nkey Enter\n"
    "until AGE: ? \ntype 42\nkey Enter\n"
    "until SELECTION:? \n";

// The fixture saves no profile of its own, unlike the ones that call SaveProfile first, so a test
// that needs one either types it through kNewProfile in an earlier run or is about its absence.
class Profile : public ::testing::Test {
 protected:
  test::ScratchDirectory directory_;
};

// Leaving by X still creates the record file, but with nothing in it: zero bytes stand for a
// profile that was never set up.
TEST_F(Profile, ExitAtFirstStartLeavesAnEmptyFile) {
  EXPECT_EQ(RunScript("until SELECTION:? \ntype x\nkey Enter\n", RealFileSystem()).status, 0);
  ASSERT_TRUE(std::filesystem::exists(kRecordFileName));
  EXPECT_EQ(std::filesystem::file_size(kRecordFileName), 0u);
}

TEST_F(Profile, ConfirmedResetWritesTheNewProfile) {
  CalendarTime start;
  // A day above 12 makes month and day impossible to confuse in the stored text, which must read
  // 12-23-2026.
  start.year = 2026, start.month = 12, start.day = 23;
  const test::ProgramRun run =
      RunScript(std::string(kNewProfile) + "screen\ntype x\nkey Enter\n", RealFileSystem(), start);
  EXPECT_EQ(run.status, 0);
  // The whole record is 54 bytes: the name filled with spaces to 20, two dates of 10 characters,
  // both the day of the reset, and seven 16-bit numbers with the low byte first. The first number
  // is the age, 42, and the last three are the pulse entries, 162 each. A change in field order,
  // width or padding fails here.
  const std::vector<std::uint8_t> expected = {'A', 'n', 'n', 'a', ' ', 'B', 'e', 'r', 'g', ' ', ' ', ' ', ' ', ' ',
                                              ' ', ' ', ' ', ' ', ' ', ' ', '1', '2', '-', '2', '3', '-', '2', '0',
                                              '2', '6', '1', '2', '-', '2', '3', '-', '2', '0', '2', '6', 42,  0,
                                              1,   0,   15,  0,   1,   0,   162, 0,   162, 0,   162, 0};
  EXPECT_EQ(test::FileBytes(kRecordFileName), expected);
  ExpectGolden("profile_after_reset.txt", run.output);
}

TEST_F(Profile, ResetDialogueScreens) {
  const test::ProgramRun run = RunScript(
      "until SELECTION:? \ntype c\nkey Enter\nuntil Proceed ? \nscreen\n"
      "type y\nkey Enter\nuntil NAME: ? \ntype Anna\nkey Enter\nuntil AGE: ? \nscreen\n"
      "type 30\nkey Enter\nuntil SELECTION:? \ntype x\nkey Enter\n",
      RealFileSystem());
  EXPECT_EQ(run.status, 0);
  ExpectGolden("reset_dialogue.txt", run.output);
}

// Refusing the reset keeps name, age and level but still overwrites the three pulse entries with a
// value that follows from the stored age.
TEST_F(Profile, DeclinedResetStillReplacesThePulseEntries) {
  ASSERT_EQ(RunScript(std::string(kNewProfile) + "type x\nkey Enter\n", RealFileSystem()).status, 0);
  TrainerRecord record = test::SavedProfile();
  record.pulse.rates = {100, 110, 120};
  // The age differs from the 42 typed at the reset, so the expected 185 can only come from the
  // record as saved here; age 42 gives 162.
  record.age = 15;
  SaveRecord(record, RealFileSystem());
  // A plain no, a longer word that merely begins like a yes, and an empty line all count as
  // refusals.
  for (const char* answer : {"n", "YES", ""}) {
    ASSERT_EQ(RunScript(std::string("until SELECTION:? \ntype c\nkey Enter\nuntil Proceed ? \ntype ") + answer +
                            "\nkey Enter\nuntil SELECTION:? \ntype x\nkey Enter\n",
                        RealFileSystem())
                  .status,
              0);
    const TrainerRecord after = test::SavedProfile();
    EXPECT_EQ(after.name, "Anna Berg" + std::string(11, ' ')) << answer;
    EXPECT_EQ(after.age, 15);
    EXPECT_EQ(after.level, 1);
    EXPECT_EQ(after.pulse.rates, (std::array<std::int16_t, 3>{185, 185, 185})) << answer;
  }
}

// The name is answered with Enter alone and the four numbers lie outside their ranges; 76, for
// instance, is one above the 75 that the next test sees accepted.
TEST_F(Profile, EditorKeepsEveryValueForAnswersOutOfRange) {
  ASSERT_EQ(RunScript(std::string(kNewProfile) + "type x\nkey Enter\n", RealFileSystem()).status, 0);
  const std::string script =
      "until SELECTION:? \ntype e\nkey Enter\n"
      "until NEW NAME: \nkey Enter\n"
      "until NEW AGE: \ntype 76\nkey Enter\n"
      "until NEW TENSION: \ntype 0\nkey Enter\n"
      "until NEW RATE: \ntype 4\nkey Enter\n"
      "until NEW LEVEL: \ntype 11\nkey Enter\n"
      "until SELECTION:? \ntype x\nkey Enter\n";
  // Taken after the profile exists and before the editor runs, so the comparison covers every
  // byte, the dates and pulse entries included.
  const std::vector<std::uint8_t> before = test::FileBytes(kRecordFileName);
  ASSERT_EQ(RunScript(script, RealFileSystem()).status, 0);
  EXPECT_EQ(test::FileBytes(kRecordFileName), before);
}

TEST_F(Profile, EditorStoresAnswersInRangeAndTheyShowOnTheNextPass) {
  ASSERT_EQ(RunScript(std::string(kNewProfile) + "type x\nkey Enter\n", RealFileSystem()).status, 0);
  const test::ProgramRun run = RunScript(
      "until SELECTION:? \ntype e\nkey Enter\n"
      "until NEW NAME: \nscreen\ntype  Bo \nkey Enter\n"
      "until NEW AGE: \ntype 75\nkey Enter\n"
      "until NEW TENSION: \ntype 5\nkey Enter\n"
      "until NEW RATE: \nscreen\ntype 30\nkey Enter\n"
      "until NEW LEVEL: \ntype 2\nkey Enter\n"
      "until SELECTION:? \nscreen\ntype x\nkey Enter\n",
      RealFileSystem());
  ASSERT_EQ(run.status, 0);
  const TrainerRecord after = test::SavedProfile();
  // One space before and one after the name were typed; both are dropped before the name is filled
  // up to 20 characters again.
  EXPECT_EQ(after.name, "Bo" + std::string(18, ' '));
  EXPECT_EQ(after.age, 75);
  EXPECT_EQ(after.tension, 5);
  EXPECT_EQ(after.rate, 30);
  EXPECT_EQ(after.level, 2);
  ExpectGolden("parameter_editor.txt", run.output);
}

// The second run types no answers, so what its panel shows was read back from the file. The date
// is that of the simulated clock when no start is given.
TEST_F(Profile, KeptFromOneRunToTheNext) {
  ASSERT_EQ(RunScript(std::string(kNewProfile) + "type x\nkey Enter\n", RealFileSystem()).status, 0);
  const test::ProgramRun run = RunScript("until SELECTION:? \nscreen\ntype x\nkey Enter\n", RealFileSystem());
  EXPECT_NE(run.output.find("NAME   : Anna Berg"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("St.DATE: 07-15-1990"), std::string::npos);
  EXPECT_NE(run.output.find("# Reps :  5                            Mn.WORK:  1"), std::string::npos);
}

}  // namespace
}  // namespace vornak
