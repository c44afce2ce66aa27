#include "storage/record_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>

#include "platform/program_end.h"
#include "storage/record_layout.h"
#include "support/fake_file_system.h"
#include "support/fatal_end.h"
#include "support/forwarding_file_system.h"
#include "support/profile_files.h"
#include "support/program_run.h"
#include "support/special_files.h"

namespace vornak {
namespace {

using test::FailureOf;

using Bytes = std::vector<std::uint8_t>;

constexpr uid_t kNobody = 65534;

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
  LoadRecord(record, RealFileSystem());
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
  SaveRecord(Sample(), RealFileSystem());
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
    SaveRecord(record, RealFileSystem());
    TrainerRecord loaded;
    LoadRecord(loaded, RealFileSystem());
    EXPECT_EQ(loaded.name, c.loaded) << c.saved;
    // Saved again, the field does not change.
    const Bytes before = test::FileBytes(kRecordFileName);
    SaveRecord(loaded, RealFileSystem());
    EXPECT_EQ(test::FileBytes(kRecordFileName), before);
  }
}

TEST_F(RecordFile, ShortFileReadsAsZerosWhereItEnds) {
  Bytes bytes(30, 'x');
  std::fill(bytes.begin() + 20, bytes.end(), std::uint8_t{'1'});
  test::WriteFileBytes(kRecordFileName, bytes);
  TrainerRecord record = Sample();
  LoadRecord(record, RealFileSystem());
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
  LoadRecord(record, RealFileSystem());
  EXPECT_EQ(record.age, static_cast<std::int16_t>(0xABAB));
  SaveRecord(Sample(), RealFileSystem());
  const Bytes after = test::FileBytes(kRecordFileName);
  ASSERT_EQ(after.size(), 70u);
  EXPECT_EQ(Bytes(after.begin() + 54, after.end()), Bytes(16, 0xAB));
  EXPECT_EQ(after[40], 0xFB);
}

TEST_F(RecordFile, FileIsClosedAfterEveryTransfer) {
  test::FakeFileSystem files;
  TrainerRecord record;
  LoadRecord(record, files);
  SaveRecord(record, files);
  EXPECT_EQ(files.opens, 2);
  EXPECT_EQ(files.closes, 2);
}

TEST_F(RecordFile, ReadOnlyFileLoadsAndItsSaveFailsUnchanged) {
  SaveRecord(Sample(), RealFileSystem());
  const Bytes before = test::FileBytes(kRecordFileName);
  test::FakeFileSystem files;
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
  test::FakeFileSystem files;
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
    test::FakeFileSystem files;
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
  EXPECT_EQ(FailureOf([&] { LoadRecord(record, RealFileSystem()); }), message::kPathFileAccessError);
  EXPECT_EQ(FailureOf([&] { SaveRecord(record, RealFileSystem()); }), message::kPathFileAccessError);
}

TEST_F(RecordFile, ShortWriteIsDiskFull) {
  test::FakeFileSystem files;
  files.diskSpace = 30;
  EXPECT_EQ(FailureOf([&] { SaveRecord(Sample(), files); }), message::kDiskFull);
}

TEST_F(RecordFile, WriteSyncAndCloseFailures) {
  struct Case {
    int writeError, syncError, closeError;
    std::string_view message;
  };
  for (const Case c : {Case{ENOSPC, 0, 0, message::kDiskFull}, Case{EIO, 0, 0, message::kDeviceIoError},
                       Case{0, EIO, 0, message::kDeviceIoError}, Case{0, ENOSPC, 0, message::kDiskFull},
                       Case{0, EDQUOT, 0, message::kDiskFull}, Case{0, EINVAL, 0, message::kPathFileAccessError},
                       Case{0, 0, EDQUOT, message::kDiskFull}, Case{0, 0, EIO, message::kDeviceIoError}}) {
    test::FakeFileSystem files;
    files.refuseWrite = c.writeError;
    files.refuseSync = c.syncError;
    files.refuseClose = c.closeError;
    EXPECT_EQ(FailureOf([&] { SaveRecord(Sample(), files); }), c.message)
        << c.writeError << " " << c.syncError << " " << c.closeError;
    EXPECT_EQ(files.closes, files.opens);
  }
}

// A signal that comes while a call of the load or the save waits makes the
// call fail with EINTR: it is made again, and the load or the save goes on
// as if nothing had happened.
TEST_F(RecordFile, InterruptedCallsAreMadeAgain) {
  TrainerRecord changed = Sample();
  changed.level = 9;
  const RecordBytes saved = EncodeRecord(changed);
  for (const char* call : {"open", "read", "write", "sync"}) {
    SCOPED_TRACE(call);
    SaveRecord(Sample(), RealFileSystem());
    test::FakeFileSystem files;
    files.interruptOnce = {call};
    TrainerRecord record;
    const std::optional<ProgramEnd> loadEnd = test::EndOf([&] { LoadRecord(record, files); });
    ASSERT_FALSE(loadEnd) << loadEnd->message;
    EXPECT_EQ(record.level, 3);
    const std::optional<ProgramEnd> saveEnd = test::EndOf([&] { SaveRecord(changed, files); });
    ASSERT_FALSE(saveEnd) << saveEnd->message;
    EXPECT_EQ(test::FileBytes(kRecordFileName), Bytes(saved.begin(), saved.end()));
    EXPECT_TRUE(files.interruptOnce.empty()) << "the call was made";
  }
}

// A disk that keeps only what was synced when the power goes: a write waits
// in the cache until its descriptor is synced, and is lost if the descriptor
// is closed first (the power went right after the close).
class PowerCutFileSystem : public test::ForwardingFileSystem {
 public:
  ssize_t WriteAt(int fd, const void* buffer, std::size_t size, off_t offset) override {
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    cached_[fd].push_back({Bytes(bytes, bytes + size), offset});
    return static_cast<ssize_t>(size);
  }
  int Sync(int fd) override {
    for (const Write& write : cached_[fd]) {
      if (RealFileSystem().WriteAt(fd, write.bytes.data(), write.bytes.size(), write.offset) < 0) return -1;
    }
    cached_.erase(fd);
    return RealFileSystem().Sync(fd);
  }
  int Close(int fd) override {
    cached_.erase(fd);
    return RealFileSystem().Close(fd);
  }

 private:
  struct Write {
    Bytes bytes;
    off_t offset;
  };
  std::map<int, std::vector<Write>> cached_;
};

TEST_F(RecordFile, ASaveIsOnTheDiskWhenItReturns) {
  PowerCutFileSystem files;
  TrainerRecord record;
  LoadRecord(record, files);  // a new, empty profile
  SaveRecord(Sample(), files);
  const RecordBytes first = EncodeRecord(Sample());
  EXPECT_EQ(test::FileBytes(kRecordFileName), Bytes(first.begin(), first.end())) << "the first save of a new profile";
  TrainerRecord changed = Sample();
  changed.level = 4;
  SaveRecord(changed, files);
  const RecordBytes second = EncodeRecord(changed);
  EXPECT_EQ(test::FileBytes(kRecordFileName), Bytes(second.begin(), second.end())) << "a save over a record";
}

TEST_F(RecordFile, TheSaveIsSyncedBetweenItsWriteAndItsClose) {
  test::FakeFileSystem files;
  SaveRecord(Sample(), files);
  EXPECT_EQ(files.calls, (std::vector<std::string>{"open", "write", "sync", "close"}));
  test::FakeFileSystem loads;
  TrainerRecord record;
  LoadRecord(record, loads);
  EXPECT_EQ(loads.syncs, 0) << "a load writes nothing to keep";
}

// The PC's read-only mark bound every user: so does a file without any write
// permission, root included. A write bit of anyone's, the group's or the
// others' alone too, leaves the decision to the system, which lets root
// write and refuses the owner whose own bit is missing. (Run once as root
// and once as an unprivileged user: tests/CMakeLists.txt.)
TEST_F(RecordFile, ARealReadOnlyFileIsReadOnlyForEveryUser) {
  struct Case {
    mode_t mode;
    bool rootWrites;
    bool ownerWrites;  // the file's owner, who is not root
  };
  const Case cases[] = {
      {0444, false, false},
      {0464, true, false},  // the group's write bit alone
      {0446, true, false},  // the others' write bit alone
      {0644, true, true},
  };
  const bool root = geteuid() == 0;
  TrainerRecord changed = Sample();
  changed.level = 9;
  const RecordBytes saved = EncodeRecord(changed);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << std::oct << c.mode);
    std::filesystem::remove(kRecordFileName);
    SaveRecord(Sample(), RealFileSystem());
    const Bytes before = test::FileBytes(kRecordFileName);
    ASSERT_EQ(chmod(kRecordFileName, c.mode), 0);
    TrainerRecord record;
    LoadRecord(record, RealFileSystem());
    EXPECT_EQ(record.level, 3);
    if (root ? c.rootWrites : c.ownerWrites) {
      EXPECT_EQ(FailureOf([&] { SaveRecord(changed, RealFileSystem()); }), "no failure: it returned");
      EXPECT_EQ(test::FileBytes(kRecordFileName), Bytes(saved.begin(), saved.end()));
    } else {
      EXPECT_EQ(FailureOf([&] { SaveRecord(changed, RealFileSystem()); }), message::kPathFileAccessError);
      EXPECT_EQ(test::FileBytes(kRecordFileName), before);
    }
  }
}

// Every call that reads or writes the file's contents.
int Transfers(const test::FakeFileSystem& files) {
  return static_cast<int>(std::count(files.calls.begin(), files.calls.end(), "read") +
                          std::count(files.calls.begin(), files.calls.end(), "write"));
}

// Anything but a regular file is refused before a byte is read or written:
// a device would swallow the saves or feed the loads, a FIFO or a socket
// would block.
TEST_F(RecordFile, OnlyARegularFileIsReadOrWritten) {
  struct Case {
    const char* what;
    std::function<bool()> make;  // false: this machine cannot make it
  };
  const auto linkTo = [](test::Device device) {
    if (!test::MakeDeviceNode(device, "device")) return false;
    test::MakeLink("device", kRecordFileName, geteuid());
    return true;
  };
  const Case cases[] = {
      {"a FIFO", [] { return test::MakeFifo(kRecordFileName), true; }},
      {"a socket", [] { return test::MakeSocket(kRecordFileName), true; }},
      {"a link to a null device", [&] { return linkTo(test::Device::kNull); }},
      {"a link to a zero device", [&] { return linkTo(test::Device::kZero); }},
      {"a link to a folder",
       [] {
         std::filesystem::create_directory("folder");
         test::MakeLink("folder", kRecordFileName, geteuid());
         return true;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(kRecordFileName);
    std::filesystem::remove_all("folder");
    std::filesystem::remove("device");
    if (!c.make()) {
      std::cout << "skipped " << c.what << ": " << std::strerror(errno) << "\n";
      continue;
    }
    test::FakeFileSystem files;
    files.failOnWrite = true;
    TrainerRecord record = Sample();
    EXPECT_EQ(FailureOf([&] { LoadRecord(record, files); }), message::kPathFileAccessError);
    EXPECT_EQ(FailureOf([&] { SaveRecord(record, files); }), message::kPathFileAccessError);
    EXPECT_EQ(Transfers(files), 0);
    EXPECT_EQ(files.closes, files.opens);
  }
}

// A link is followed when it belongs to the user running the program or to
// the owner of what it leads to (the kernel's rule for links in shared
// folders), so a link planted by another user cannot make the program read
// or overwrite someone else's file.
TEST_F(RecordFile, LinksAreFollowedOnlyWhenTheirOwnerMayBeTrusted) {
  if (geteuid() != 0) GTEST_SKIP() << "a link of another user can be made only by root";
  struct Case {
    const char* what;
    uid_t linkOwner;
    std::optional<uid_t> targetOwner;  // none: the link leads nowhere
    bool followed;
  };
  const Case cases[] = {
      {"the user's link to the user's file", 0, 0, true},
      {"the user's link to another's file", 0, kNobody, true},
      {"the user's link to nothing yet", 0, std::nullopt, true},
      {"another's link to that user's file", kNobody, kNobody, true},
      {"another's link to the user's file", kNobody, 0, false},
      {"another's link to nothing", kNobody, std::nullopt, false},
  };
  const RecordBytes sample = EncodeRecord(Sample());
  const Bytes before(sample.begin(), sample.end());
  constexpr const char* kTarget = "elsewhere.dat";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(kRecordFileName);
    std::filesystem::remove(kTarget);
    if (c.targetOwner) {
      test::WriteFileBytes(kTarget, before);
      ASSERT_EQ(chown(kTarget, *c.targetOwner, static_cast<gid_t>(-1)), 0);
    }
    test::MakeLink(kTarget, kRecordFileName, c.linkOwner);
    test::FakeFileSystem files;
    TrainerRecord record;
    TrainerRecord changed = Sample();
    changed.age = 77;
    if (c.followed) {
      LoadRecord(record, files);
      EXPECT_EQ(record.level, c.targetOwner ? 3 : 0);
      SaveRecord(changed, files);
      const RecordBytes saved = EncodeRecord(changed);
      EXPECT_EQ(test::FileBytes(kTarget), Bytes(saved.begin(), saved.end()));
    } else {
      EXPECT_EQ(FailureOf([&] { LoadRecord(record, files); }), message::kPathFileAccessError);
      EXPECT_EQ(FailureOf([&] { SaveRecord(changed, files); }), message::kPathFileAccessError);
      EXPECT_EQ(Transfers(files), 0);
      EXPECT_EQ(std::filesystem::exists(kTarget), c.targetOwner.has_value()) << "nothing is created";
      if (c.targetOwner) {
        EXPECT_EQ(test::FileBytes(kTarget), before);
      }
    }
    EXPECT_TRUE(std::filesystem::is_symlink(kRecordFileName));
  }
}

// Between the look at the name and the open for the transfer, another user
// who may write the folder swaps the profile for a link to a file the program
// must never write (here one of the test's own). The open is refused and
// nothing is written anywhere.
TEST_F(RecordFile, ANameSwappedForALinkBetweenTheLookAndTheOpenIsRefused) {
  const RecordBytes sample = EncodeRecord(Sample());
  const Bytes secret = {'k', 'e', 'e', 'p'};
  constexpr const char* kSecret = "secret";
  for (const bool save : {false, true}) {
    SCOPED_TRACE(save ? "save" : "load");
    std::filesystem::remove(kRecordFileName);
    test::WriteFileBytes(kRecordFileName, Bytes(sample.begin(), sample.end()));
    test::WriteFileBytes(kSecret, secret);
    test::FakeFileSystem files;
    files.beforeOpen = [&](const char* name, int) {
      if (std::string_view(name) != kRecordFileName) return;
      std::filesystem::remove(kRecordFileName);
      test::MakeLink(kSecret, kRecordFileName, geteuid());
    };
    files.failOnWrite = true;
    TrainerRecord record;
    EXPECT_EQ(FailureOf([&] {
                if (save) {
                  SaveRecord(Sample(), files);
                } else {
                  LoadRecord(record, files);
                }
              }),
              message::kPathFileAccessError);
    EXPECT_EQ(Transfers(files), 0);
    EXPECT_EQ(test::FileBytes(kSecret), secret);
    EXPECT_EQ(files.closes, files.opens);
  }
}

// A file swapped between the look and the open for another one is not the
// file that was looked at: refused as well. Nor does a FIFO put there hold
// up the open: a profile that may only be read is opened for reading alone,
// which on a FIFO would wait for a writer.
TEST_F(RecordFile, AFileReplacedBetweenTheLookAndTheOpenIsRefused) {
  struct Case {
    const char* what;
    bool readOnly;  // write access is refused, so the save's last try opens it for reading
    std::function<void()> replace;
    std::optional<Bytes> left;  // what stays under the name; none for a FIFO, which is not read
  };
  const Case cases[] = {
      {"another regular file", false,
       [] {
         std::filesystem::rename(kRecordFileName, "old.dat");
         test::WriteFileBytes(kRecordFileName, Bytes(54, 0));
       },
       Bytes(54, 0)},
      {"a FIFO, opened for reading", true,
       [] {
         std::filesystem::remove(kRecordFileName);
         test::MakeFifo(kRecordFileName);
       },
       std::nullopt},
  };
  const RecordBytes sample = EncodeRecord(Sample());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(kRecordFileName);
    test::WriteFileBytes(kRecordFileName, Bytes(sample.begin(), sample.end()));
    test::FakeFileSystem files;
    if (c.readOnly) {
      files.refuseOpen = [](const char*, int flags) { return (flags & O_ACCMODE) == O_RDONLY ? 0 : EACCES; };
    }
    bool replaced = false;
    files.beforeOpen = [&](const char*, int flags) {
      if (replaced || (c.readOnly && (flags & O_ACCMODE) != O_RDONLY)) return;
      replaced = true;
      c.replace();
    };
    files.failOnWrite = true;
    ::alarm(10);  // an open that waits ends the test instead of hanging it
    EXPECT_EQ(FailureOf([&] { SaveRecord(Sample(), files); }), message::kPathFileAccessError);
    ::alarm(0);
    EXPECT_TRUE(replaced);
    EXPECT_EQ(Transfers(files), 0);
    EXPECT_EQ(files.closes, files.opens);
    if (c.left) {
      EXPECT_EQ(test::FileBytes(kRecordFileName), *c.left);
    }
  }
}

// Links of the user's own are followed through a chain and across folders,
// relative to the folder of each link.
TEST_F(RecordFile, AChainOfTheUsersLinksIsFollowed) {
  std::filesystem::create_directories("a/b");
  test::MakeLink("a/first", kRecordFileName, geteuid());
  test::MakeLink("b/second", "a/first", geteuid());
  test::MakeLink("../../target.dat", "a/b/second", geteuid());
  TrainerRecord record;
  LoadRecord(record, RealFileSystem());  // creates the file at the chain's end
  SaveRecord(Sample(), RealFileSystem());
  const RecordBytes sample = EncodeRecord(Sample());
  EXPECT_EQ(test::FileBytes("target.dat"), Bytes(sample.begin(), sample.end()));
  EXPECT_TRUE(std::filesystem::is_symlink(kRecordFileName));
  std::filesystem::remove("target.dat");
  test::MakeLink(kRecordFileName, "target.dat", geteuid());  // now a circle
  EXPECT_EQ(FailureOf([&] { LoadRecord(record, RealFileSystem()); }), message::kPathFileAccessError);
}

}  // namespace
}  // namespace vornak
