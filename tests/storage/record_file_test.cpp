#include "storage/record_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/program_end.h"
#include "storage/record_layout.h"
#include "support/faulty_file_system.h"
#include "support/profile_files.h"
#include "support/program_run.h"

namespace vornak {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::string FailureOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const ProgramEnd& end) {
    return end.message;
  }
  return "no failure";
}

TrainerRecord Sample() {
  TrainerRecord record;
  record.name = "Anna";
  record.startDate = "07-15-1990";
  record.lastDate = "08-01-1990";
  record.age = -5;
  record.level = 3;
  record.rate = 15;
  record.tension = 7;
  record.pulse.rates = {150, -1, 32767};
  return record;
}

class RecordFile : public ::testing::Test {
 protected:
  test::ScratchDirectory directory_;
};

TEST_F(RecordFile, MissingFileIsCreatedEmptyAndReadsAsZeros) {
  TrainerRecord record = Sample();
  LoadRecord(record);
  EXPECT_EQ(record.name, std::string(20, '\0'));
  EXPECT_EQ(record.startDate, std::string(10, '\0'));
  EXPECT_EQ(record.lastDate, std::string(10, '\0'));
  EXPECT_EQ(record.age, 0);
  EXPECT_EQ(record.level, 0);
  EXPECT_EQ(record.pulse.rates, (std::array<std::int16_t, 3>{0, 0, 0}));
  EXPECT_TRUE(std::filesystem::exists(kRecordFileName));
  EXPECT_EQ(std::filesystem::file_size(kRecordFileName), 0u);
}

TEST_F(RecordFile, BytesAreTheLayout) {
  SaveRecord(Sample());
  const Bytes expected = {'A', 'n', 'n', 'a', ' ', ' ', ' ', ' ', ' ',  ' ',  ' ',  ' ', ' ',  ' ',
                          ' ', ' ', ' ', ' ', ' ', ' ', '0', '7', '-',  '1',  '5',  '-', '1',  '9',
                          '9', '0', '0', '8', '-', '0', '1', '-', '1',  '9',  '9',  '0', 0xFB, 0xFF,
                          3,   0,   15,  0,   7,   0,   150, 0,   0xFF, 0xFF, 0xFF, 0x7F};
  EXPECT_EQ(test::FileBytes(kRecordFileName), expected);
}

struct NameCase {
  std::string saved;
  std::string loaded;
};

TEST_F(RecordFile, TextsAreCutOrFilledOnSaveAndKeptWholeOnLoad) {
  for (const NameCase& c :
       {NameCase{"Anna", "Anna" + std::string(16, ' ')}, NameCase{std::string(20, 'n'), std::string(20, 'n')},
        NameCase{"abcdefghijklmnopqrstuvwxy", "abcdefghijklmnopqrst"}, NameCase{"", std::string(20, ' ')},
        NameCase{std::string(20, '\0'), std::string(20, '\0')}}) {
    TrainerRecord record = Sample();
    record.name = c.saved;
    SaveRecord(record);
    TrainerRecord loaded;
    LoadRecord(loaded);
    EXPECT_EQ(loaded.name, c.loaded) << c.saved;
    // Saved again, the field does not change.
    const Bytes before = test::FileBytes(kRecordFileName);
    SaveRecord(loaded);
    EXPECT_EQ(test::FileBytes(kRecordFileName), before);
  }
}

TEST_F(RecordFile, ShortFileReadsAsZerosWhereItEnds) {
  Bytes bytes(30, 'x');
  std::fill(bytes.begin() + 20, bytes.end(), std::uint8_t{'1'});
  test::WriteFileBytes(kRecordFileName, bytes);
  TrainerRecord record = Sample();
  LoadRecord(record);
  EXPECT_EQ(record.name, std::string(20, 'x'));
  EXPECT_EQ(record.startDate, std::string(10, '1'));
  EXPECT_EQ(record.lastDate, std::string(10, '\0'));
  EXPECT_EQ(record.age, 0);
  EXPECT_EQ(record.pulse.rates[2], 0);
  EXPECT_EQ(std::filesystem::file_size(kRecordFileName), 30u);
}

TEST_F(RecordFile, BytesAfterTheRecordAreNeverTouched) {
  Bytes bytes(70, 0xAB);
  test::WriteFileBytes(kRecordFileName, bytes);
  TrainerRecord record;
  LoadRecord(record);
  EXPECT_EQ(record.age, static_cast<std::int16_t>(0xABAB));
  SaveRecord(Sample());
  const Bytes after = test::FileBytes(kRecordFileName);
  ASSERT_EQ(after.size(), 70u);
  EXPECT_EQ(Bytes(after.begin() + 54, after.end()), Bytes(16, 0xAB));
  EXPECT_EQ(after[40], 0xFB);
}

TEST_F(RecordFile, FileIsClosedAfterEveryTransfer) {
  test::FaultyFileSystem files;
  TrainerRecord record;
  LoadRecord(record, files);
  SaveRecord(record, files);
  EXPECT_EQ(files.opens, 2);
  EXPECT_EQ(files.closes, 2);
}

TEST_F(RecordFile, ReadOnlyFileLoadsAndItsSaveFailsUnchanged) {
  SaveRecord(Sample());
  const Bytes before = test::FileBytes(kRecordFileName);
  test::FaultyFileSystem files;
  files.refuseOpen = [](const char*, int flags) { return (flags & O_ACCMODE) == O_RDONLY ? 0 : EACCES; };
  TrainerRecord record;
  LoadRecord(record, files);
  EXPECT_EQ(record.level, 3);
  EXPECT_EQ(FailureOf([&] { SaveRecord(record, files); }), message::kPathFileAccessError);
  EXPECT_EQ(test::FileBytes(kRecordFileName), before);
  EXPECT_EQ(files.closes, files.opens);
}

TEST_F(RecordFile, WriteOnlyFallbackSaves) {
  test::WriteFileBytes(kRecordFileName, {});
  test::FaultyFileSystem files;
  files.refuseOpen = [](const char*, int flags) { return (flags & O_ACCMODE) == O_WRONLY ? 0 : EACCES; };
  SaveRecord(Sample(), files);
  EXPECT_EQ(test::FileBytes(kRecordFileName).size(), 54u);
}

struct OpenFailure {
  int error;
  bool fileExists;
  std::string_view message;
};

TEST_F(RecordFile, OpenFailuresGiveTheirMessages) {
  for (const OpenFailure& c :
       {OpenFailure{ENOSPC, false, message::kTooManyFiles}, OpenFailure{EMFILE, true, message::kTooManyFiles},
        OpenFailure{EACCES, false, message::kPathFileAccessError},
        OpenFailure{EACCES, true, message::kPathFileAccessError}, OpenFailure{EBUSY, true, message::kPermissionDenied},
        OpenFailure{EIO, true, message::kDeviceIoError}, OpenFailure{ENXIO, true, message::kDiskNotReady}}) {
    std::filesystem::remove(kRecordFileName);
    if (c.fileExists) test::WriteFileBytes(kRecordFileName, {});
    test::FaultyFileSystem files;
    // An absent file refuses only its creation; the fallbacks then find
    // nothing to open.
    const int error = c.error;
    const bool exists = c.fileExists;
    files.refuseOpen = [error, exists](const char*, int flags) { return exists || (flags & O_CREAT) != 0 ? error : 0; };
    TrainerRecord record;
    EXPECT_EQ(FailureOf([&] { LoadRecord(record, files); }), c.message) << c.error;
  }
}

TEST_F(RecordFile, DirectoryInPlaceOfTheFile) {
  std::filesystem::create_directory(kRecordFileName);
  TrainerRecord record;
  EXPECT_EQ(FailureOf([&] { LoadRecord(record); }), message::kPathFileAccessError);
  EXPECT_EQ(FailureOf([&] { SaveRecord(record); }), message::kPathFileAccessError);
}

TEST_F(RecordFile, ShortWriteIsDiskFull) {
  test::FaultyFileSystem files;
  files.shortWriteTo = 30;
  EXPECT_EQ(FailureOf([&] { SaveRecord(Sample(), files); }), message::kDiskFull);
}

TEST_F(RecordFile, WriteAndCloseFailures) {
  struct Case {
    int writeError, closeError;
    std::string_view message;
  };
  for (const Case c : {Case{ENOSPC, 0, message::kDiskFull}, Case{EIO, 0, message::kDeviceIoError},
                       Case{0, EDQUOT, message::kDiskFull}, Case{0, EIO, message::kDeviceIoError}}) {
    test::FaultyFileSystem files;
    files.refuseWrite = c.writeError;
    files.refuseClose = c.closeError;
    EXPECT_EQ(FailureOf([&] { SaveRecord(Sample(), files); }), c.message);
  }
}

TEST_F(RecordFile, ARealReadOnlyFileIsRefusedForUnprivilegedUsers) {
  if (geteuid() == 0) GTEST_SKIP() << "root is never refused a write; the seam tests cover this";
  SaveRecord(Sample());
  std::filesystem::permissions(kRecordFileName, std::filesystem::perms::owner_read);
  TrainerRecord record;
  LoadRecord(record);
  EXPECT_EQ(record.level, 3);
  EXPECT_EQ(FailureOf([&] { SaveRecord(record); }), message::kPathFileAccessError);
}

}  // namespace
}  // namespace vornak
