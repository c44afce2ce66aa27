// Every error number the operating system may refuse a file operation with,
// and the message each use of each file then ends the program with: the
// profile's creation, its open, read, write, sync and close, and the
// pictures' open and read.
#include "storage/internal/file_errors.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "platform/program_end.h"
#include "storage/record_file.h"
#include "storage/rower_image_file.h"
#include "support/fake_file_system.h"
#include "support/fatal_end.h"
#include "support/program_run.h"

namespace vornak {
namespace {

using test::FailureOf;
using test::FakeFileSystem;

constexpr std::string_view kFull = message::kDiskFull;
constexpr std::string_view kFiles = message::kTooManyFiles;
constexpr std::string_view kDenied = message::kPermissionDenied;
constexpr std::string_view kNotReady = message::kDiskNotReady;
constexpr std::string_view kIo = message::kDeviceIoError;
constexpr std::string_view kAccess = message::kPathFileAccessError;

struct ErrorRow {
  int error;
  std::string_view created;         // the profile, absent, cannot be created
  std::string_view profileOpened;   // the profile is there and cannot be opened
  std::string_view picturesOpened;  // the pictures cannot be opened
  std::string_view transferred;     // a read of either file, a write, sync or close of the profile
};

// One row for every error the map names, and a few of those it leaves to
// its last line.
constexpr ErrorRow kRows[] = {
    {ENOSPC, kFiles, kFull, kFull, kFull},
    {EDQUOT, kFiles, kFull, kFull, kFull},
    {EMFILE, kFiles, kFiles, kFiles, kFiles},
    {ENFILE, kFiles, kFiles, kFiles, kFiles},
    // Without O_CREAT an absent profile is the failed creation.
    {ENOENT, kAccess, kAccess, message::kFileNotFound, kAccess},
    {EBUSY, kDenied, kDenied, kDenied, kDenied},
    {ETXTBSY, kDenied, kDenied, kDenied, kDenied},
    {EAGAIN, kDenied, kDenied, kDenied, kDenied},
    {EDEADLK, kDenied, kDenied, kDenied, kDenied},
    {ENOLCK, kDenied, kDenied, kDenied, kDenied},
    {EROFS, kDenied, kDenied, kDenied, kDenied},
    {ENXIO, kNotReady, kNotReady, kNotReady, kNotReady},
    {ENODEV, kNotReady, kNotReady, kNotReady, kNotReady},
    {ENOMEDIUM, kNotReady, kNotReady, kNotReady, kNotReady},
    {EIO, kIo, kIo, kIo, kIo},
    {EFBIG, kFull, kFull, kFull, kFull},
    {EACCES, kAccess, kAccess, kAccess, kAccess},
    {EPERM, kAccess, kAccess, kAccess, kAccess},
    {EISDIR, kAccess, kAccess, kAccess, kAccess},
    {ENOTDIR, kAccess, kAccess, kAccess, kAccess},
    {EBADF, kAccess, kAccess, kAccess, kAccess},
    {ELOOP, kAccess, kAccess, kAccess, kAccess},
};

class FileErrors : public testing::TestWithParam<ErrorRow> {
 protected:
  // The scratch folder comes with the built pictures.
  test::ScratchDirectory directory_;
  TrainerRecord record_;
  RowerImage a_{};
  RowerImage b_{};
};

TEST_P(FileErrors, GiveTheirMessageInEveryUseOfBothFiles) {
  const ErrorRow row = GetParam();
  SCOPED_TRACE(std::strerror(row.error));
  {
    // An absent profile refuses only its creation; the fallbacks then find
    // nothing to open.
    std::filesystem::remove(kRecordFileName);
    FakeFileSystem files;
    files.refuseOpen = [&](const char*, int flags) { return (flags & O_CREAT) != 0 ? row.error : 0; };
    EXPECT_EQ(FailureOf([&] { LoadRecord(record_, files); }), row.created) << "creating the profile";
  }
  SaveRecord(record_, RealFileSystem());
  {
    FakeFileSystem files;
    files.refuseOpen = [&](const char*, int) { return row.error; };
    EXPECT_EQ(FailureOf([&] { LoadRecord(record_, files); }), row.profileOpened) << "opening the profile to load";
    EXPECT_EQ(FailureOf([&] { SaveRecord(record_, files); }), row.profileOpened) << "opening the profile to save";
    EXPECT_EQ(FailureOf([&] { LoadRowerImages(a_, b_, 500, files); }), row.picturesOpened) << "opening the pictures";
  }
  {
    FakeFileSystem files;
    files.refuseRead = row.error;
    EXPECT_EQ(FailureOf([&] { LoadRecord(record_, files); }), row.transferred) << "reading the profile";
    EXPECT_EQ(FailureOf([&] { LoadRowerImages(a_, b_, 500, files); }), row.transferred) << "reading the pictures";
    EXPECT_EQ(files.closes, files.opens);
  }
  for (const auto& [what, refuse] :
       {std::pair{"writing", &FakeFileSystem::refuseWrite}, std::pair{"syncing", &FakeFileSystem::refuseSync},
        std::pair{"closing", &FakeFileSystem::refuseClose}}) {
    FakeFileSystem files;
    files.*refuse = row.error;
    EXPECT_EQ(FailureOf([&] { SaveRecord(record_, files); }), row.transferred) << what << " the profile";
    EXPECT_EQ(files.closes, files.opens);
  }
}

std::string ErrorName(const testing::TestParamInfo<ErrorRow>& row) { return strerrorname_np(row.param.error); }

INSTANTIATE_TEST_SUITE_P(EveryRow, FileErrors, testing::ValuesIn(kRows), ErrorName);

}  // namespace
}  // namespace vornak
