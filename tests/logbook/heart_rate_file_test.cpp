// The heart-rate file beside the log: a workout's readings appended as the
// log's lines are, and read back for the export.
#include "logbook/heart_rate_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "logbook/heart_rate_csv.h"
#include "storage/file_places.h"
#include "support/profile_files.h"
#include "support/program_run.h"

namespace vornak {
namespace {

// Appends workouts' heart rates to a file in a scratch directory and reads them back, comparing
// both the exact text and the parsed samples. AppendHeartRates takes a start and a list of
// optional rates, in which a rate's index is its second, and returns an empty string on success.
// ReadHeartRates returns samples, warnings for single damaged lines, and an error when the file as
// a whole is not accepted. kStart, kSeconds and kLines describe one workout as arguments and as
// text, so a change to one needs the others changed too.
const LocalDateTime kStart{1990, 7, 15, 9, 0, 19, 120};
// Seconds 0 and 2 have a rate, second 1 none (no contact).
const std::vector<std::optional<std::int16_t>> kSeconds = {128, std::nullopt, 131};
// The 120 that ends kStart is its offset from UTC in minutes, written as +02:00. Second 1 has no
// rate and leaves a gap in the numbering, not a line with an empty field.
const std::string kLines = "1990-07-15T09:00:19+02:00,0,128\n1990-07-15T09:00:19+02:00,2,131\n";

std::string FileText() {
  const std::vector<std::uint8_t> bytes = test::FileBytes(kHeartRateFileName);
  return {bytes.begin(), bytes.end()};
}

// The text goes in byte for byte, so the CR LF ends, the byte order mark and the missing last line
// end in the cases below reach the reader as written.
void WriteFile(const std::string& text) { test::WriteFileBytes(kHeartRateFileName, {text.begin(), text.end()}); }

// GoogleTest builds a new fixture for each test, so each gets its own scratch directory. The first
// append below relies on that: it expects no file yet, and therefore a header.
class HeartRateFile : public ::testing::Test {
 protected:
  test::ScratchDirectory directory_;
};

TEST_F(HeartRateFile, EachWorkoutsReadingsAreAppendedAfterTheHeader) {
  EXPECT_EQ(AppendHeartRates(kStart, kSeconds, RealFileSystem()), "");
  EXPECT_EQ(FileText(), "start,second,bpm\n" + kLines);
  LocalDateTime later = kStart;
  later.day = 16;
  // The file exists now, so no second header may appear. The rate 97 stands at index 1 and is
  // written as second 1, though it is this workout's first reading.
  EXPECT_EQ(AppendHeartRates(later, {std::nullopt, 97}, RealFileSystem()), "");
  EXPECT_EQ(FileText(), "start,second,bpm\n" + kLines + "1990-07-16T09:00:19+02:00,1,97\n");
  const ParsedHeartRates read = ReadHeartRates(RealFileSystem());
  EXPECT_EQ(read.error, "");
  EXPECT_TRUE(read.warnings.empty());
  const std::vector<HeartRateSample> expected = {{kStart, 0, 128}, {kStart, 2, 131}, {later, 1, 97}};
  EXPECT_EQ(read.samples, expected);
}

TEST_F(HeartRateFile, AWorkoutWithoutAReadingWritesNothing) {
  EXPECT_EQ(AppendHeartRates(kStart, {std::nullopt, std::nullopt}, RealFileSystem()), "");
  // Not even a header is written: the file must not exist at all.
  EXPECT_FALSE(std::ifstream(kHeartRateFileName).good());
  // No file is no error: no workout had a strap.
  const ParsedHeartRates read = ReadHeartRates(RealFileSystem());
  EXPECT_EQ(read.error, "");
  EXPECT_TRUE(read.samples.empty());
}

// What is there stays, in its own line ends, as in the log.
TEST_F(HeartRateFile, AppendKeepsWhatWasThere) {
  struct Case {
    const char* what;
    std::string before;
    std::string after;
  };
  const std::string crlfLines = "1990-07-15T09:00:19+02:00,0,128\r\n1990-07-15T09:00:19+02:00,2,131\r\n";
  // In the first row a line end has to be added before the new lines, or the rate 90 would run
  // into the next start time. In the second, "start,sec" is a beginning of the header, so the
  // whole header takes its place; "time,pulse" further down is not, and is refused.
  const Case cases[] = {
      {"a last line without its end", "start,second,bpm\n1990-07-14T09:00:00+02:00,0,90",
       "start,second,bpm\n1990-07-14T09:00:00+02:00,0,90\n" + kLines},
      {"a header cut off", "start,sec", "start,second,bpm\n" + kLines},
      {"CR LF line ends", "start,second,bpm\r\n", "start,second,bpm\r\n" + crlfLines},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(c.before);
    EXPECT_EQ(AppendHeartRates(kStart, kSeconds, RealFileSystem()), "");
    EXPECT_EQ(FileText(), c.after);
  }
  // A file that is not ours is left alone.
  WriteFile("time,pulse\n");
  EXPECT_NE(AppendHeartRates(kStart, kSeconds, RealFileSystem()).find("is not a heart-rate file"), std::string::npos);
  EXPECT_EQ(FileText(), "time,pulse\n");
  EXPECT_NE(ReadHeartRates(RealFileSystem()).error.find("line 1"), std::string::npos);
}

TEST_F(HeartRateFile, DamagedLinesAreNamedAndTheOthersRead) {
  WriteFile(
      "\xEF\xBB\xBF\"start\",\"second\",\"bpm\"\r\n"
      "1990-07-15T09:00:19+02:00,0,128\r\n"
      "1990-07-15T09:00:19+02:00,x,128\r\n"
      ",,\r\n"
      "1990-07-15T09:00:19+02:00,1,12x\r\n"
      "1990-07-32T09:00:19+02:00,2,128\r\n"
      "1990-07-15T09:00:19+02:00,3\r\n"
      "\"1990-07-15T09:00:19+02:00\",4,130");
  const ParsedHeartRates read = ReadHeartRates(RealFileSystem());
  EXPECT_EQ(read.error, "");
  const std::vector<HeartRateSample> expected = {{kStart, 0, 128}, {kStart, 4, 130}};
  EXPECT_EQ(read.samples, expected);
  // ASSERT, not EXPECT: the checks below index the warnings and must not run on a shorter list.
  ASSERT_EQ(read.warnings.size(), 4u);
  EXPECT_EQ(read.warnings[0],
            "vornak20-heart-rate.csv, line 3: the second field \"x\" is not a whole number of seconds");
  EXPECT_NE(read.warnings[1].find("line 5: the bpm field \"12x\""), std::string::npos) << read.warnings[1];
  EXPECT_NE(read.warnings[2].find("line 6: the start field"), std::string::npos) << read.warnings[2];
  EXPECT_NE(read.warnings[3].find("line 7: 3 fields expected, 2 found"), std::string::npos) << read.warnings[3];
}

// A rate no heart beats (outside 25 to 250 a minute) is never written; one
// that earlier versions wrote (32767 for a strap's 16-bit 0xFFFF, 0) reads
// as no reading, its line taken without a warning.
TEST_F(HeartRateFile, RatesNoHeartBeatsAreNoReadings) {
  // Both limits belong to the range: 25 at index 1 and 250 at index 3 are written, while their
  // neighbours 24 and 251 are dropped. The seconds stay 1 and 3, because dropped rates still
  // count.
  const std::vector<std::optional<std::int16_t>> seconds = {24, 25, 32767, 250, 251, 0, -1};
  EXPECT_EQ(HeartRateLines(kStart, seconds), "1990-07-15T09:00:19+02:00,1,25\n1990-07-15T09:00:19+02:00,3,250\n");
  // The twenty-digit rate on second 5 is too large for a 64-bit integer, yet it is taken as out of
  // range and not as malformed. It therefore gives no warning, unlike "12x" in the test above.
  WriteFile(
      "start,second,bpm\n"
      "1990-07-15T09:00:19+02:00,0,128\n"
      "1990-07-15T09:00:19+02:00,1,32767\n"
      "1990-07-15T09:00:19+02:00,2,0\n"
      "1990-07-15T09:00:19+02:00,3,24\n"
      "1990-07-15T09:00:19+02:00,4,251\n"
      "1990-07-15T09:00:19+02:00,5,99999999999999999999\n"
      "1990-07-15T09:00:19+02:00,6,25\n"
      "1990-07-15T09:00:19+02:00,7,250\n");
  const ParsedHeartRates read = ReadHeartRates(RealFileSystem());
  EXPECT_EQ(read.error, "");
  EXPECT_EQ(read.warnings, std::vector<std::string>{});
  const std::vector<HeartRateSample> expected = {{kStart, 0, 128}, {kStart, 6, 25}, {kStart, 7, 250}};
  EXPECT_EQ(read.samples, expected);
}

}  // namespace
}  // namespace vornak
