// The FIT export: the encoder's frame and CRCs, the golden files of the
// fixed log, and the command that writes them. What they hold is read back
// by the FIT SDK in tests/exports.
#include "logbook/internal/fit_document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "logbook/internal/fit_encoder.h"
#include "logbook/log_file.h"
#include "logbook/logbook_commands.h"
#include "storage/file_places.h"
#include "support/fixed_log.h"
#include "support/golden.h"
#include "support/profile_files.h"
#include "support/program_run.h"

namespace vornak {
namespace {

std::string AsText(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

unsigned LittleEndian(const std::vector<std::uint8_t>& bytes, std::size_t at, std::size_t size) {
  unsigned value = 0;
  for (std::size_t i = 0; i < size; ++i) value |= static_cast<unsigned>(bytes[at + i]) << (8 * i);
  return value;
}

TEST(FitCrc, IsTheCrcOfTheFormat) {
  const std::string_view check = "123456789";  // the catalogue's check value of CRC-16/ARC
  const std::vector<std::uint8_t> bytes(check.begin(), check.end());
  EXPECT_EQ(FitCrc(bytes), 0xBB3D);
  EXPECT_EQ(FitCrc({}), 0);
}

// A data message holds its fields in the table's order, little-endian; a
// field given no value, or one its type cannot hold (its invalid value
// included), holds the type's invalid value.
TEST(FitEncoder, WritesValuesByTheTableAndInvalidOnesAsNone) {
  static constexpr FitField kFields[] = {{1, FitType::kUint8}, {2, FitType::kUint16},  {3, FitType::kUint32},
                                         {4, FitType::kEnum},  {5, FitType::kUint32z}, {6, FitType::kUint8},
                                         {7, FitType::kUint16}};
  static constexpr FitMessage kMessage{0x1234, kFields};
  FitEncoder file;
  file.Write(kMessage, {{2, 0x0102}, {1, 300}, {3, 0x01020304}, {5, 0}, {6, 255}, {7, 7}});
  file.Write(kMessage, {{4, 9}});
  const std::vector<std::uint8_t> bytes = file.Finish(2100);
  const std::vector<std::uint8_t> records(bytes.begin() + 14, bytes.end() - 2);
  const std::vector<std::uint8_t> expected = {
      // The definition: local type 0, little-endian, message 0x1234, 7 fields.
      0x40, 0, 0, 0x34, 0x12, 7, 1, 1, 0x02, 2, 2, 0x84, 3, 4, 0x86, 4, 1, 0x00, 5, 4, 0x8C, 6, 1, 0x02, 7, 2, 0x84,
      // 300 is no byte; 0 is uint32z's none; 255 is uint8's.
      0x00, 0xFF, 0x02, 0x01, 0x04, 0x03, 0x02, 0x01, 0xFF, 0, 0, 0, 0, 0xFF, 0x07, 0x00,
      // The second message: only the enum.
      0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x09, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(records, expected);
  EXPECT_EQ(LittleEndian(bytes, 2, 2), 2100u);
}

// The frame a reader checks first: the header and its CRC, the data's size,
// and the file's CRC, after which the CRC of the whole file is 0.
TEST(FitDocument, HasTheFramesHeaderSizeAndCrcs) {
  for (const HeartRateSeconds& rates : {HeartRateSeconds{}, test::FixedHeartRates()}) {
    const std::vector<std::uint8_t> file = FitDocument(test::FixedLog()[4], rates);
    ASSERT_GT(file.size(), 16u);
    EXPECT_EQ(file[0], 14);
    EXPECT_EQ(file[1], 0x20);  // protocol 2.0
    EXPECT_EQ(LittleEndian(file, 4, 4), file.size() - 16);
    EXPECT_EQ(std::string(file.begin() + 8, file.begin() + 12), ".FIT");
    EXPECT_EQ(LittleEndian(file, 12, 2), FitCrc(std::span(file).first(12)));
    EXPECT_EQ(FitCrc(file), 0);
  }
}

TEST(FitDocument, GoldenFilesOfTheFixedLog) {
  test::ExpectGoldenBytes("workout.fit", AsText(FitDocument(test::FixedLog()[4])));
  LogEntry strapped = test::FixedLog()[4];
  strapped.heartRateAverage = 131;
  strapped.heartRateMax = 150;
  test::ExpectGoldenBytes("workout_heart_rate.fit", AsText(FitDocument(strapped, test::FixedHeartRates())));
  // One lap: a level of one repetition.
  const std::vector<LogEntry> log = test::FixedLog();
  const auto single = std::find_if(log.begin(), log.end(), [](const LogEntry& e) { return e.repetitions == 1; });
  ASSERT_NE(single, log.end());
  test::ExpectGoldenBytes("workout_one_lap.fit", AsText(FitDocument(*single)));
}

// A damaged log's figures (a rate beyond a byte, a negative length) are
// left out of their fields, not wrapped round, and the file stays whole.
TEST(FitDocument, FiguresTheFormatCannotHoldAreLeftOut) {
  LogEntry odd = test::FixedLog()[0];
  odd.rate = 300;
  odd.pulseBpm = -4;
  odd.lengthSeconds = -10;
  const std::vector<std::uint8_t> file = FitDocument(odd);
  EXPECT_EQ(FitCrc(file), 0);
  EXPECT_EQ(LittleEndian(file, 4, 4), file.size() - 16);
  // Sixty years of rowing, as a log edited by hand may say: a record at
  // each lap's start and at each reading, not one a second.
  LogEntry endless = test::FixedLog()[4];
  endless.lengthSeconds = 2'000'000'000;
  const std::vector<std::uint8_t> endlessFile = FitDocument(endless, test::FixedHeartRates());
  EXPECT_EQ(FitCrc(endlessFile), 0);
  EXPECT_LT(endlessFile.size(), FitDocument(test::FixedLog()[4]).size());
}

class FitExport : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const LogEntry& entry : test::FixedLog()) ASSERT_EQ(AppendToLog(entry, RealFileSystem()), "");
  }
  test::ScratchDirectory directory_;
};

// Both forms at once read the log once: a damaged line is told once.
TEST_F(FitExport, BothFormsAtOnceTellTheLogsDamageOnce) {
  test::WriteFileBytes(kLogbookFileName, [] {
    std::vector<std::uint8_t> bytes = test::FileBytes(kLogbookFileName);
    for (const char c : std::string_view("not a workout\n")) bytes.push_back(static_cast<std::uint8_t>(c));
    return bytes;
  }());
  const std::filesystem::path tcx = directory_.path() / "tcx", fit = directory_.path() / "fit";
  std::ostringstream out, err;
  ASSERT_EQ(ExportWorkouts({tcx.string(), fit.string()}, RealFileSystem(), out, err), 0) << err.str();
  EXPECT_EQ(out.str(), "Wrote 18 TCX files to " + tcx.string() + "\nWrote 18 FIT files to " + fit.string() + "\n");
  EXPECT_EQ(err.str(), "vornak20: vornak20-logbook.csv, line 20: 21 fields expected, 1 found\n");
}

TEST_F(FitExport, WritesAFileAWorkoutAndLeavesExistingOnesAlone) {
  const std::filesystem::path folder = directory_.path() / "fit";
  std::ostringstream out, err;
  ASSERT_EQ(ExportWorkouts({std::nullopt, folder.string()}, RealFileSystem(), out, err), 0) << err.str();
  EXPECT_EQ(out.str(), "Wrote 18 FIT files to " + folder.string() + "\n");
  const std::vector<LogEntry> entries = test::FixedLog();
  const std::filesystem::path first = folder / ExportFileName(entries[0], ".fit");
  EXPECT_EQ(first.filename(), "vornak20-19900701T163005Z.fit");
  std::ifstream file(folder / ExportFileName(entries[4], ".fit"), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), AsText(FitDocument(entries[4])));
  std::ofstream(first, std::ios::trunc) << "mine";
  out.str("");
  ASSERT_EQ(ExportWorkouts({std::nullopt, folder.string()}, RealFileSystem(), out, err), 0) << err.str();
  EXPECT_EQ(out.str(), "Wrote 0 FIT files to " + folder.string() + "; 18 already there, left alone\n");
  std::ifstream mine(first);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(mine), {}), "mine");
}

}  // namespace
}  // namespace vornak
