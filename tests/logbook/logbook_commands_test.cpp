// The logbook's commands on a fixed log: the progress view as text and as a
// picture, and the export as TCX files.
#include "logbook/logbook_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "logbook/heart_rate_file.h"
#include "logbook/internal/tcx_document.h"
#include "logbook/log_file.h"
#include "logbook/utf8_text.h"
#include "storage/file_places.h"
#include "support/fixed_log.h"
#include "support/golden.h"
#include "support/pc_fixture.h"
#include "support/program_run.h"

namespace vornak {
namespace {

using test::FixedLog;

// Each test runs against a log that holds the workouts of FixedLog, written through the program's
// own append. The scratch directory is a member, so it exists before SetUp writes the log, and
// tests put their export folders inside it.
class LogbookCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed append ends SetUp with a fatal failure, and GoogleTest then skips the test body, so
    // no test runs on half a log.
    for (const LogEntry& entry : FixedLog()) ASSERT_EQ(AppendToLog(entry, RealFileSystem()), "");
  }
  // Runs the view and returns its exit status. Both streams are emptied first, so a test may call
  // this several times and compare the output of the last run alone.
  int Show(const LogbookViewOptions& options) {
    out_.str("");
    err_.str("");
    return ShowLogbook(options, RealFileSystem(), out_, err_);
  }

  test::ScratchDirectory directory_;
  std::ostringstream out_, err_;
};

TEST_F(LogbookCommands, TableAndAsciiChart) {
  LogbookViewOptions options;
  ASSERT_EQ(Show(options), 0) << err_.str();
  EXPECT_EQ(err_.str(), "");
  // DamagedLinesAreToldAndTheOthersShown compares with this same golden file, so a change to the
  // view has to suit both tests.
  test::ExpectGolden("logbook_view_ascii.txt", out_.str());
}

TEST_F(LogbookCommands, UnicodeChart) {
  LogbookViewOptions options;
  options.unicode = true;
  ASSERT_EQ(Show(options), 0) << err_.str();
  test::ExpectGolden("logbook_view_unicode.txt", out_.str());
}

// Runs both character sets at each width, since the chart and the table have to adapt to either
// one.
TEST_F(LogbookCommands, EveryLineFitsTheWidth) {
  for (const bool unicode : {false, true}) {
    for (const int columns : {40, 52, 72, 80, 132}) {
      LogbookViewOptions options;
      options.columns = columns;
      options.unicode = unicode;
      ASSERT_EQ(Show(options), 0);
      std::istringstream lines(out_.str());
      int count = 0;
      for (std::string line; std::getline(lines, line); ++count) {
        // The limit counts characters, not bytes: in UTF-8 a character outside ASCII takes two to
        // four bytes, so line.size() would reject lines that fit.
        EXPECT_LE(CharacterCount(line), static_cast<std::size_t>(columns)) << columns << ": " << line;
        if (!unicode) {
          // Only 0x20 to 0x7E pass, which also rules out tabs and escape sequences. A byte from
          // 0x80 up fails whether char is signed (it is negative, below 0x20) or unsigned (it is
          // above 0x7F).
          for (const char c : line) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << line;
        }
      }
      // Without a lower bound, empty or cut output would pass, because the checks in the loop
      // would have few lines or none to look at.
      EXPECT_GT(count, 30);
    }
  }
}

TEST_F(LogbookCommands, ChartPicture) {
  LogbookViewOptions options;
  options.pngPath = (directory_.path() / "chart.png").string();
  options.font = &test::RealGraphicsFont();
  ASSERT_EQ(Show(options), 0) << err_.str();
  EXPECT_NE(out_.str().find("The chart is drawn in " + options.pngPath), std::string::npos);
  test::ExpectGoldenPicture("logbook_chart.png", options.pngPath);
  // The same options with a path whose folder does not exist: a picture that cannot be written
  // turns the status into 1, and the message names the path.
  options.pngPath = "/nonexistent-folder/chart.png";
  EXPECT_EQ(Show(options), 1);
  EXPECT_NE(err_.str().find("cannot write /nonexistent-folder/chart.png"), std::string::npos) << err_.str();
}

// A damaged line among the workouts (line 7) and a write cut off at the end
// (line 21): both are told, and the eighteen workouts are shown and exported
// as from a whole log.
TEST_F(LogbookCommands, DamagedLinesAreToldAndTheOthersShown) {
  std::string text;
  {
    std::ifstream file(kLogbookFileName, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(file), {});
  }
  std::size_t at = 0;
  for (int line = 1; line < 7; ++line) at = text.find('\n', at) + 1;
  text.insert(at, "1990-07-19T18:00:00+02:00,Anna,41,x\n");
  std::ofstream(kLogbookFileName, std::ios::binary) << text << "1990-07-20T18:00:00+02:00,Anna,41,2";
  const std::string told =
      "vornak20: vornak20-logbook.csv, line 7: 21 fields expected, 4 found\n"
      "vornak20: vornak20-logbook.csv, line 21: 21 fields expected, 4 found\n";

  ASSERT_EQ(Show({}), 0) << err_.str();
  EXPECT_EQ(err_.str(), told);
  // The golden file of the undamaged log: warnings go to the error stream only and leave no trace
  // in the view.
  test::ExpectGolden("logbook_view_ascii.txt", out_.str());

  const std::string folder = (directory_.path() / "tcx").string();
  std::ostringstream out, err;
  ASSERT_EQ(ExportWorkouts({folder, std::nullopt}, RealFileSystem(), out, err), 0) << err.str();
  EXPECT_EQ(err.str(), told);
  EXPECT_EQ(out.str(), "Wrote 18 TCX files to " + folder + "\n");
}

TEST_F(LogbookCommands, LogWithoutWorkoutsIsStatusOne) {
  struct Case {
    const char* what;
    std::function<void()> make;
    std::string told;
  };
  const Case cases[] = {
      {"missing", [] { std::filesystem::remove(kLogbookFileName); },
       "vornak20: no workout has been logged yet: there is no vornak20-logbook.csv\n"},
      {"no log", [] { std::ofstream(kLogbookFileName) << "date,pulse\n07-15-1990,120\n"; },
       "vornak20: vornak20-logbook.csv, line 1: this is not the logbook's header line\n"},
      {"only the header", [] { std::ofstream(kLogbookFileName) << kLogHeader; },
       "vornak20: vornak20-logbook.csv holds no workout yet\n"},
      {"only damaged lines",
       [] { std::ofstream(kLogbookFileName) << kLogHeader << "x\n\n1990-07-20T18:00:00+02:00,Anna"; },
       "vornak20: vornak20-logbook.csv, line 2: 21 fields expected, 1 found\n"
       "vornak20: vornak20-logbook.csv, line 4: 21 fields expected, 2 found\n"
       "vornak20: vornak20-logbook.csv holds no workout yet\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    EXPECT_EQ(Show({}), 1);
    EXPECT_EQ(err_.str(), c.told);
    EXPECT_EQ(out_.str(), "");
    // The export has to give the same status and the same messages as the view, and must not
    // report any files written.
    std::ostringstream out, err;
    EXPECT_EQ(ExportWorkouts({(directory_.path() / "tcx").string(), std::nullopt}, RealFileSystem(), out, err), 1);
    EXPECT_EQ(err.str(), c.told);
    EXPECT_EQ(out.str(), "");
  }
}

TEST_F(LogbookCommands, TcxOfAWorkoutWithRests) {
  const LogEntry workout = FixedLog()[4];  // level 7: two repetitions and a rest
  test::ExpectGolden("workout.tcx", TcxDocument(workout));
  // The name carries the start in UTC without colons, so it does not depend on the offset the
  // workout was logged with.
  EXPECT_EQ(ExportFileName(workout, ".tcx"), "vornak20-19900705T163405Z.tcx");
  long long total = 0;
  for (const WorkoutLap& lap : WorkoutLaps(workout)) {
    // Each lap starts where the one before it ended, rests included. Together with the sum below,
    // this proves that the laps cover the whole workout without a gap or an overlap.
    EXPECT_EQ(lap.startSeconds, total);
    total += lap.seconds;
  }
  EXPECT_EQ(total, workout.lengthSeconds);
}

// With a strap's readings: a track point for each, in the lap whose time
// holds it, and each lap's average and highest; a rate beyond the format's
// byte is left out.
TEST_F(LogbookCommands, TcxWithAStrapsRates) {
  const LogEntry workout = FixedLog()[4];
  const std::string tcx = TcxDocument(workout, test::FixedHeartRates());
  test::ExpectGolden("workout_heart_rate.tcx", tcx);
  // Seconds 0-4: 96 to 112; 200-202 in the first lap (203 s long): 150 -
  // second % 7, so 146, 145, 144; 203-205 in the rest: 150, 149, 148.
  EXPECT_NE(tcx.find("<AverageHeartRateBpm>\n          <Value>"
                     "119</Value>\n        </AverageHeartRateBpm>\n        <MaximumHeartRateBpm>\n          "
                     "<Value>146</Value>"),
            std::string::npos)
      << tcx;
  // The rest's three rates give (150 + 149 + 148) / 3 = 149, with 150 the highest. Average and
  // maximum are searched as one string, so both must come from the same lap.
  EXPECT_NE(tcx.find("<Value>149</Value>\n        </AverageHeartRateBpm>\n        <MaximumHeartRateBpm>\n"
                     "          <Value>150</Value>"),
            std::string::npos)
      << tcx;
  // A byte ends at 255, so a 300 must not appear as a value anywhere in the document.
  EXPECT_EQ(tcx.find("<Value>300</Value>"), std::string::npos);
  std::size_t points = 0;
  // The search resumes one character past the last match; from the match itself it would find the
  // same tag forever.
  for (std::size_t at = tcx.find("<Trackpoint>"); at != std::string::npos; at = tcx.find("<Trackpoint>", at + 1)) {
    ++points;
  }
  // Five points are for seconds 0 to 4 and six for seconds 200 to 205.
  EXPECT_EQ(points, 5u + 6u + 1u + 1u);  // the last: the counted pulse at the end
}

TEST_F(LogbookCommands, ExportTakesTheRatesFromTheHeartRateFile) {
  const std::vector<LogEntry> entries = FixedLog();
  // One slot for each second from 0 to 401, empty where the strap gave nothing. The rates are
  // placed by their second as index, so a fixed rate at second 402 or later needs a longer vector.
  std::vector<std::optional<std::int16_t>> eachSecond(402);
  for (const auto& [second, bpm] : test::FixedHeartRates()) eachSecond[static_cast<std::size_t>(second)] = bpm;
  ASSERT_EQ(AppendHeartRates(entries[4].start, eachSecond, RealFileSystem()), "");
  const std::filesystem::path folder = directory_.path() / "tcx";
  std::ostringstream out, err;
  ASSERT_EQ(ExportWorkouts({folder.string(), std::nullopt}, RealFileSystem(), out, err), 0) << err.str();
  EXPECT_EQ(err.str(), "");
  const auto text = [&folder](const LogEntry& entry) {
    std::ifstream file(folder / ExportFileName(entry, ".tcx"));
    return std::string(std::istreambuf_iterator<char>(file), {});
  };
  EXPECT_EQ(text(entries[4]), TcxDocument(entries[4], test::FixedHeartRates()));
  // The rates were stored under the start of entry 4, so another workout's file must come out as
  // if there were no heart-rate file.
  EXPECT_EQ(text(entries[3]), TcxDocument(entries[3]));
  if (std::system("command -v xmllint >/dev/null 2>&1") == 0) {
    const std::string check = "xmllint --noout " + (folder / ExportFileName(entries[4], ".tcx")).string();
    EXPECT_EQ(std::system(check.c_str()), 0) << check;
  }
  // A damaged file is told, and the export goes on without its rates.
  std::ofstream(kHeartRateFileName, std::ios::trunc) << "time,pulse\n";
  // The export leaves existing files alone, so without this the file with rates from the first run
  // would stay and the last comparison would fail.
  std::filesystem::remove_all(folder);
  err.str("");
  ASSERT_EQ(ExportWorkouts({folder.string(), std::nullopt}, RealFileSystem(), out, err), 0) << err.str();
  EXPECT_EQ(err.str(),
            "vornak20: vornak20-heart-rate.csv, line 1: this is not the heart-rate file's header line; the export "
            "has no heart rates\n");
  EXPECT_EQ(text(entries[4]), TcxDocument(entries[4]));
}

// Workouts of the same second (a clock set back, a log merged by hand) each
// get a file of their own, named in the log's order, and an export done
// again finds them all there.
TEST_F(LogbookCommands, WorkoutsOfTheSameSecondGetAFileEach) {
  LogEntry again = FixedLog()[3];
  // The changed pulse tells the added workouts from the one already in the log, which has the same
  // start and so the same file name.
  again.pulseBpm = 99;
  ASSERT_EQ(AppendToLog(again, RealFileSystem()), "");
  ASSERT_EQ(AppendToLog(again, RealFileSystem()), "");
  const std::filesystem::path folder = directory_.path() / "tcx";
  std::ostringstream out, err;
  ASSERT_EQ(ExportWorkouts({folder.string(), std::nullopt}, RealFileSystem(), out, err), 0) << err.str();
  EXPECT_EQ(out.str(), "Wrote 20 TCX files to " + folder.string() + "\n");
  const std::string stem = ExportFileName(again, ".tcx").substr(0, ExportFileName(again, ".tcx").size() - 4);
  for (const std::string& name : {stem + ".tcx", stem + "-2.tcx", stem + "-3.tcx"}) {
    EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
  }
  std::ifstream third(folder / (stem + "-3.tcx"));
  // The pulse of 99 shows that the suffixed file holds an added workout and not a copy of the
  // first one.
  EXPECT_NE(std::string(std::istreambuf_iterator<char>(third), {}).find("<Value>99</Value>"), std::string::npos);
  out.str("");
  ASSERT_EQ(ExportWorkouts({folder.string(), std::nullopt}, RealFileSystem(), out, err), 0) << err.str();
  // The suffixes must come out the same on each run. If a taken name simply led to the next free
  // number, this run would write new files instead of finding all 20.
  EXPECT_EQ(out.str(), "Wrote 0 TCX files to " + folder.string() + "; 20 already there, left alone\n");
}

TEST_F(LogbookCommands, ExportWritesWellFormedFilesAndLeavesExistingOnesAlone) {
  const std::string folder = (directory_.path() / "tcx").string();
  std::ostringstream out, err;
  ASSERT_EQ(ExportWorkouts({folder, std::nullopt}, RealFileSystem(), out, err), 0) << err.str();
  EXPECT_EQ(out.str(), "Wrote 18 TCX files to " + folder + "\n");
  const std::vector<LogEntry> entries = FixedLog();
  const std::filesystem::path kept = std::filesystem::path(folder) / ExportFileName(entries[0], ".tcx");
  // One file is replaced and the next one removed, so the second export must write exactly 1 and
  // count 17 as present, the replaced one among them.
  std::ofstream(kept) << "mine";
  std::filesystem::remove(std::filesystem::path(folder) / ExportFileName(entries[1], ".tcx"));
  out.str("");
  ASSERT_EQ(ExportWorkouts({folder, std::nullopt}, RealFileSystem(), out, err), 0) << err.str();
  EXPECT_EQ(out.str(), "Wrote 1 TCX file to " + folder + "; 17 already there, left alone\n");
  std::ifstream mine(kept);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(mine), {}), "mine");
  // The replaced file holds no XML, and the check below takes in every .tcx file of the folder.
  std::filesystem::remove(kept);

  // The skip comes last because it leaves the test at once; by then the checks that need no
  // xmllint have run.
  if (std::system("command -v xmllint >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xmllint (libxml2-utils)";
  const std::string check = "xmllint --noout " + folder + "/*.tcx";
  EXPECT_EQ(std::system(check.c_str()), 0) << check;
}

// FIT counts its seconds from 1989-12-31 00:00:00 UTC: a workout dated
// before (a clock without a battery says 1970) would get no timestamp at
// all. It is left out of the FIT files and named; the TCX keeps it.
TEST_F(LogbookCommands, FitLeavesOutAndNamesWorkoutsDatedBeforeItsEpoch) {
  LogEntry unset = FixedLog()[0], justBefore = unset, atEpoch = unset;
  unset.start = {1970, 1, 1, 0, 0, 5, 0};
  // Its local date is already 1989-12-31, so a comparison that ignored the offset of 120 minutes
  // would wrongly keep it.
  justBefore.start = {1989, 12, 31, 1, 0, 0, 120};  // 1989-12-30 23:00 UTC
  atEpoch.start = {1989, 12, 31, 0, 0, 0, 0};
  for (const LogEntry& entry : {unset, justBefore, atEpoch}) ASSERT_EQ(AppendToLog(entry, RealFileSystem()), "");
  const std::string tcx = (directory_.path() / "tcx").string(), fit = (directory_.path() / "fit").string();
  std::ostringstream out, err;
  ASSERT_EQ(ExportWorkouts({tcx, fit}, RealFileSystem(), out, err), 0) << err.str();
  // 18 workouts and the 3 added make 21 TCX files; FIT loses two of them and keeps the one at
  // exactly second 0 of its count. Leaving workouts out does not change the status 0.
  EXPECT_EQ(out.str(), "Wrote 21 TCX files to " + tcx + "\nWrote 19 FIT files to " + fit +
                           "; 2 left out, dated before 1989-12-31\n");
  EXPECT_EQ(err.str(),
            "vornak20: the workout of 1970-01-01T00:00:05+00:00 is left out of the FIT files: FIT cannot date a workout "
            "before 1989-12-31 00:00 UTC\n"
            "vornak20: the workout of 1989-12-31T01:00:00+02:00 is left out of the FIT files: FIT cannot date a workout "
            "before 1989-12-31 00:00 UTC\n");
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(fit) / ExportFileName(unset, ".fit")));
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(fit) / ExportFileName(atEpoch, ".fit")));
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(tcx) / ExportFileName(unset, ".tcx")));
}

TEST_F(LogbookCommands, ExportToAFolderThatCannotBeMadeIsStatusOne) {
  std::ostringstream out, err;
  // The parent folder is missing as well, and the expected error shows that the export does not
  // create it.
  EXPECT_EQ(ExportWorkouts({"/nonexistent-folder/tcx", std::nullopt}, RealFileSystem(), out, err), 1);
  EXPECT_EQ(err.str(), "vornak20: cannot make the folder /nonexistent-folder/tcx (No such file or directory)\n");
}

}  // namespace
}  // namespace vornak
