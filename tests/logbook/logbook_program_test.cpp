// The workout log as the whole program writes it on the simulated PC: a line
// after each finished workout, and a log that cannot be written changing
// nothing of the run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>

#include "logbook/log_file.h"
#include "storage/file_places.h"
#include "storage/record_file.h"
#include "support/child_process.h"
#include "support/fake_file_system.h"
#include "support/file_restrictions.h"
#include "support/profile_files.h"
#include "support/program_run.h"

namespace vornak {
namespace {

using test::Bytes;
using test::ProgramRun;
using test::RunScript;

// Level 9 at rate 10: one repetition of 120 strokes of two 3-second halves.
// The first count (30, pulse 120) moves nothing; the second (27, pulse 108,
// more than 20 below the zone of age 30) moves the level up.
const std::string kTwoWorkouts =
    "until SELECTION:? \ntype s\nkey Enter\nuntil # BEATS =? \ntype 30\nkey Enter\n"
    "until SELECTION:? \ntype s\nkey Enter\nuntil # BEATS =? \ntype 27\nkey Enter\n"
    "until SELECTION:? \ntype x\nkey Enter\n";

std::string TextOf(const char* path) {
  const std::vector<std::uint8_t> bytes = test::FileBytes(std::string(path));
  return std::string(bytes.begin(), bytes.end());
}

class LogbookProgram : public ::testing::Test {
 protected:
  void SetUp() override { test::SaveProfile(9, 10); }
  test::ScratchDirectory directory_;
};

TEST_F(LogbookProgram, TwoWorkoutsGiveTwoLines) {
  const ProgramRun run = RunScript(kTwoWorkouts, RealFileSystem());
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.logbook.failures, 0) << run.logbook.firstFailure;
  // The rowing starts after the title (3 s) and the first countdown (15
  // pairs of beeps, 17 s); its 240 halves end each on the first clock step
  // past their 3 seconds. The second starts after the first, its pulse check
  // and the second countdown.
  EXPECT_EQ(TextOf(kLogbookFileName),
            std::string(kLogHeader) +
                "1990-07-15T09:00:19+00:00,Rower,30,9,2,10,1,12,0,30,120,133,171,same,9,2,725,720,0,,\n"
                "1990-07-15T09:13:02+00:00,Rower,30,9,2,10,1,12,0,27,108,133,171,up,10,2,725,720,0,,\n");
  const ParsedLog log = ReadLog(RealFileSystem());
  ASSERT_EQ(log.error, "");
  ASSERT_EQ(log.entries.size(), 2u);
  EXPECT_EQ(log.entries[1].move, LevelMove::kUp);
  EXPECT_EQ(test::SavedProfile().level, 10);
}

// A log that a spreadsheet saved (CR line ends, every field quoted, no end
// on its last line) and one with a damaged line keep every workout when the
// program logs two more.
TEST_F(LogbookProgram, ALogFromASpreadsheetOrWithADamagedLineKeepsItsWorkouts) {
  const std::string header = std::string(kLogHeader.substr(0, kLogHeader.size() - 1));
  std::string quotedHeader = "\"" + header + "\"";
  for (std::size_t at = quotedHeader.find(','); at != std::string::npos; at = quotedHeader.find(',', at + 3)) {
    quotedHeader.replace(at, 1, "\",\"");
  }
  const std::string line = "1990-07-14T09:00:19+00:00,Rower,30,9,2,10,1,12,0,30,120,133,171,same,9,2,725,720,0,,";
  struct Case {
    const char* what;
    std::string log;
    std::size_t warnings;
  };
  const Case cases[] = {
      {"a spreadsheet's", quotedHeader + "\r" + line + "\r" + line, 0},
      {"a damaged line", header + "\n" + line + "\n1990-07-14T10:00:00+00:00,Rower,3\n" + line + "\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::SaveProfile(9, 10);
    test::WriteFileBytes(kLogbookFileName, Bytes(c.log.begin(), c.log.end()));
    const ProgramRun run = RunScript(kTwoWorkouts, RealFileSystem());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.logbook.failures, 0) << run.logbook.firstFailure;
    const ParsedLog log = ReadLog(RealFileSystem());
    EXPECT_EQ(log.entries.size(), 4u);
    EXPECT_EQ(log.warnings.size(), c.warnings);
    EXPECT_EQ(TextOf(kLogbookFileName).substr(0, c.log.size()), c.log) << "every byte that was there stays";
  }
}

// A half stroke lasts whole seconds, so the minutes of a level are rowed
// longer or shorter at some rates: level 1's minute is 80 s at rate 20 (2 s
// halves, as at 15) and 50 s at rate 25 (1 s halves). The log says so; its
// rests are their 15 cycles of 4 seconds.
TEST_F(LogbookProgram, TheLogHoldsTheLengthsThePacingGives) {
  struct Case {
    std::int16_t rate;
    std::int32_t workSeconds;
  };
  for (const Case& c : {Case{15, 60}, Case{20, 80}, Case{25, 50}}) {
    SCOPED_TRACE(c.rate);
    std::filesystem::remove(kLogbookFileName);
    test::SaveProfile(1, c.rate);
    const ProgramRun run = RunScript(
        "until SELECTION:? \ntype s\nkey Enter\nuntil # BEATS =? \ntype 30\nkey Enter\n"
        "until SELECTION:? \ntype x\nkey Enter\n",
        RealFileSystem());
    ASSERT_EQ(run.status, 0) << run.output;
    const ParsedLog log = ReadLog(RealFileSystem());
    ASSERT_EQ(log.entries.size(), 1u) << log.error;
    EXPECT_EQ(log.entries[0].workSeconds, c.workSeconds);
    EXPECT_EQ(log.entries[0].restSeconds, 60);
    EXPECT_EQ(log.entries[0].workMinutes, 1.0f);
  }
}

TEST_F(LogbookProgram, OnlyFinishedWorkoutsAreLogged) {
  // An edit and a reset are passes of the loop without a workout.
  const ProgramRun run = RunScript(
      "until SELECTION:? \ntype e\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n"
      "until SELECTION:? \ntype c\nkey Enter\nuntil Proceed ? \ntype n\nkey Enter\n"
      "until SELECTION:? \ntype x\nkey Enter\n",
      RealFileSystem());
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_FALSE(std::filesystem::exists(kLogbookFileName));
}

TEST_F(LogbookProgram, NameWithCommaAndQuoteRoundTrips) {
  // No line entry can type both, so the name goes straight into the record;
  // its PC characters come out as UTF-8.
  TrainerRecord record = test::SavedProfile();
  record.name = "Berg, \"Ann\" \x84";
  SaveRecord(record, RealFileSystem());
  ASSERT_EQ(RunScript(kTwoWorkouts, RealFileSystem()).status, 0);
  EXPECT_NE(TextOf(kLogbookFileName).find(",\"Berg, \"\"Ann\"\" \xC3\xA4\",30,"), std::string::npos)
      << TextOf(kLogbookFileName);
  const ParsedLog log = ReadLog(RealFileSystem());
  ASSERT_EQ(log.error, "");
  ASSERT_EQ(log.entries.size(), 2u);
  EXPECT_EQ(log.entries[0].name, "Berg, \"Ann\" \xC3\xA4");
}

TEST_F(LogbookProgram, FullDiskLeavesTheRunAsWithoutALog) {
  const Bytes profileBefore = test::FileBytes(std::string(kRecordFileName));
  const ProgramRun logged = RunScript(kTwoWorkouts, RealFileSystem());
  ASSERT_EQ(logged.status, 0);
  EXPECT_TRUE(logged.toldAtWrite.empty());
  const Bytes profileLogged = test::FileBytes(std::string(kRecordFileName));
  const std::string loggedText = TextOf(kLogbookFileName);

  test::WriteFileBytes(kRecordFileName, profileBefore);
  std::filesystem::remove(kLogbookFileName);
  // The disk fills while the log is written: the first write to the log
  // stops short, every later one finds no space.
  test::FakeFileSystem files;
  files.faultyFile = kLogbookFileName;
  files.diskSpace = 10;
  const ProgramRun full = RunScript(kTwoWorkouts, files);
  EXPECT_EQ(full.status, 0);
  EXPECT_EQ(full.output, logged.output) << "every screen as before";
  EXPECT_EQ(full.tones.size(), logged.tones.size());
  EXPECT_EQ(full.end, logged.end) << "every wait as before";
  EXPECT_EQ(test::FileBytes(std::string(kRecordFileName)), profileLogged);
  EXPECT_EQ(TextOf(kLogbookFileName), "start,name") << "what the disk took stays, and nothing more";
  // Told once, for both workouts, and not on the PC's screen.
  EXPECT_EQ(full.logbook.failures, 2);
  EXPECT_NE(full.logbook.firstFailure.find("No space left on device"), std::string::npos);
  EXPECT_EQ(LogFailureReport(full.logbook.firstFailure, full.logbook.failures),
            "the workout log was not written: cannot write vornak20-logbook.csv (No space left on device); 2 "
            "workouts are missing from it (the profile was saved as usual)");
  // And each at its write, with the line the log would have got: the first
  // while the second workout is still to come.
  ASSERT_EQ(full.toldAtWrite.size(), 2u);
  EXPECT_EQ(std::string(kLogHeader) + full.toldAtWrite[0].line + full.toldAtWrite[1].line, loggedText);
  EXPECT_EQ(full.toldAtWrite[0].failure, full.logbook.firstFailure);
  EXPECT_NE(full.toldAtWrite[1].failure.find("No space left on device"), std::string::npos);
  EXPECT_LT(full.toldAtWrite[0].at, full.toldAtWrite[1].at - std::chrono::minutes(12));
  EXPECT_LE(full.toldAtWrite[1].at, full.end);
}

// A folder the user may not write: the profile is there and writable, the
// log cannot be made. Run as a user the permission bits hold for.
TEST_F(LogbookProgram, FolderThatMayNotBeWrittenLeavesTheProfileAsWithoutALog) {
  const Bytes profileBefore = test::FileBytes(std::string(kRecordFileName));
  ASSERT_EQ(RunScript(kTwoWorkouts, RealFileSystem()).status, 0);
  const Bytes profileLogged = test::FileBytes(std::string(kRecordFileName));
  test::WriteFileBytes(kRecordFileName, profileBefore);
  std::filesystem::remove(kLogbookFileName);
  ASSERT_EQ(chmod(kRecordFileName, 0666), 0);
  ASSERT_EQ(chmod("vornak20.pic", 0644), 0);
  const test::ChildOutcome outcome = test::RunInChild([](std::string& report) {
    if (chmod(".", 0555) != 0 || !test::BecomeUnprivilegedUser(report)) return test::kChildCannotSetUp;
    if (access(".", W_OK) == 0) {
      report = "the folder is still writable";
      return test::kChildCannotSetUp;
    }
    const ProgramRun run = RunScript(kTwoWorkouts, RealFileSystem());
    report = std::to_string(run.status) + " " + std::to_string(run.logbook.failures) + " " + run.logbook.firstFailure;
    return 0;
  });
  chmod(".", 0700);
  if (outcome.exitCode == test::kChildCannotSetUp) GTEST_SKIP() << outcome.report;
  ASSERT_EQ(outcome.exitCode, 0) << outcome.report;
  EXPECT_EQ(outcome.report, "0 2 cannot open vornak20-logbook.csv (Permission denied)");
  EXPECT_EQ(test::FileBytes(std::string(kRecordFileName)), profileLogged);
  EXPECT_FALSE(std::filesystem::exists(kLogbookFileName));
}

}  // namespace
}  // namespace vornak
