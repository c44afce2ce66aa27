// The profile file refused, damaged or changed under the running program:
// every refusal ends the run through the fatal report, with a key to end it
// and exit status 0, and leaves the profile as it was; a file removed or cut
// short between two passes is no failure.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <random>
#include <utility>

#include "logbook/log_file.h"
#include "storage/file_places.h"
#include "storage/record_file.h"
#include "support/fake_file_system.h"
#include "support/fatal_end.h"
#include "support/file_restrictions.h"
#include "support/isolated_run.h"
#include "support/profile_bytes.h"
#include "support/program_run.h"
#include "support/screen_reading.h"
#include "support/special_files.h"

namespace vornak {
namespace {

using test::Bytes;
using test::ExpectFatalEnd;
using test::FileBytes;
using test::IsolatedRun;
using test::kAwaitReport;
using test::ProgramRun;
using test::RunIsolated;
using test::RunScript;
using test::WriteFileBytes;

constexpr uid_t kNobody = 65534;

// E, then a new age and every other answer empty: the save would change the
// file.
const std::string kEditAge =
    "until SELECTION:? \ntype e\nkey Enter\nkey Enter\ntype 33\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n";
// C, confirmed, on a profile never set up: the first save of the file.
const std::string kFirstReset =
    "until SELECTION:? \ntype c\nkey Enter\ntype y\nkey Enter\ntype Anna\nkey Enter\ntype 30\nkey Enter\n";

Bytes SampleProfile() {
  TrainerRecord record;
  record.name = "Anna Berg";
  record.age = 41;
  record.startDate = "07-01-1990";
  record.lastDate = "07-14-1990";
  record.level = 3;
  record.rate = 15;
  record.tension = 2;
  record.pulse.rates = {150, 148, 151};
  return test::ProfileBytes(record);
}

bool ChangeInto(const std::filesystem::path& directory, std::string& why) {
  if (chdir(directory.c_str()) == 0) return true;
  why = "cannot change into " + directory.string();
  return false;
}

// The refusal must come from the operating system: checked once the child
// has given up its privileges.
bool WriteIsRefused(const char* path, std::string& why) {
  if (access(path, W_OK) != 0) return true;
  why = std::string("NOT REFUSED: ") + path + " is still writable";
  return false;
}

class ProfileFaults : public ::testing::Test {
 protected:
  // A skip when the machine does not allow the set-up; a failure when the
  // set-up ran but did not refuse.
  bool Ran(const IsolatedRun& isolated) {
    EXPECT_EQ(isolated.skipped.find("NOT REFUSED"), std::string::npos) << isolated.skipped;
    return isolated.skipped.empty();
  }

  test::ScratchDirectory directory_;
};

// Read-only for every user, root included, as the PC's read-only mark was.
TEST_F(ProfileFaults, ReadOnlyFileEndsTheSaveAndIsKept) {
  struct Case {
    const char* who;
    std::function<bool(std::string&)> setUp;
  };
  const Case cases[] = {
      {"an unprivileged user",
       [](std::string& why) { return test::BecomeUnprivilegedUser(why) && WriteIsRefused(kRecordFileName, why); }},
      {"the user running the tests, root too", [](std::string&) { return true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.who);
    WriteFileBytes(kRecordFileName, SampleProfile());
    ASSERT_EQ(chmod(kRecordFileName, 0444), 0);
    ASSERT_EQ(chmod(".", 0755), 0);  // so that an unprivileged user may enter
    const IsolatedRun isolated = RunIsolated(c.setUp, kEditAge + kAwaitReport);
    std::filesystem::remove(kRecordFileName);
    if (!Ran(isolated)) {
      std::cout << "skipped: " << isolated.skipped << "\n";
      continue;
    }
    ExpectFatalEnd(isolated.run, "Path/File access error");
    EXPECT_EQ(isolated.profileAfter, SampleProfile());
  }
}

TEST_F(ProfileFaults, ReadOnlyDiskEndsTheSaveAndIsKept) {
  WriteFileBytes(kRecordFileName, SampleProfile());
  const std::filesystem::path here = directory_.path();
  const IsolatedRun isolated = RunIsolated(
      [&here](std::string& why) {
        return test::EnterPrivateMountNamespace(why) && test::BindReadOnly(here, why) && ChangeInto(here, why) &&
               WriteIsRefused(kRecordFileName, why);
      },
      kEditAge + kAwaitReport);
  if (!Ran(isolated)) GTEST_SKIP() << isolated.skipped;
  ExpectFatalEnd(isolated.run, "Path/File access error");
  EXPECT_EQ(isolated.profileAfter, SampleProfile());
}

// A tmpfs of its own, filled to the last block: the first load still creates
// the empty file (no block needed), the first save needs a block.
TEST_F(ProfileFaults, DiskFullAtTheFirstSaveEndsTheRunAndLeavesTheFileEmpty) {
  const std::filesystem::path here = directory_.path();
  const IsolatedRun isolated = RunIsolated(
      [&here](std::string& why) {
        if (!test::EnterPrivateMountNamespace(why) || !test::MountTmpfs(here, "size=64k", why) ||
            !ChangeInto(here, why)) {
          return false;
        }
        std::filesystem::copy_file(VORNAK_PICTURE_FILE, "vornak20.pic");
        return test::FillBlocks(here, "filler", why);
      },
      kFirstReset + kAwaitReport);
  if (!Ran(isolated)) GTEST_SKIP() << isolated.skipped;
  ExpectFatalEnd(isolated.run, "Disk full");
  EXPECT_EQ(isolated.profileAfter, Bytes{});
}

// In place of the profile a device (which would swallow every save, or read
// as zeros and refuse every write), a FIFO or a socket (which would block),
// or a link that another user planted to a file of the user's: the first
// load ends the run before a byte is read or written.
TEST_F(ProfileFaults, ProfilesThatAreNoRegularFileEndTheFirstLoad) {
  // A file of the user running the tests that a planted link leads to.
  const Bytes secret = {'r', 'o', 'o', 't', ':', 'x', ':', '0', ':', '0', ':',  'r', 'o', 'o', 't', ':', '/', 'r', 'o',
                        'o', 't', ':', '/', 'b', 'i', 'n', '/', 's', 'h', '\n', 'd', 'a', 'e', 'm', 'o', 'n', ':', 'x',
                        ':', '1', ':', '1', ':', ':', '/', 'u', 's', 'r', '/',  's', 'b', 'i', 'n', ':', '\n'};
  struct Case {
    const char* what;
    std::function<bool()> make;  // false: not possible here
  };
  const Case cases[] = {
      {"a link to a null device",
       [] { return test::MakeDeviceNode(test::Device::kNull, "null") && symlink("null", kRecordFileName) == 0; }},
      {"a link to a zero device",
       [] { return test::MakeDeviceNode(test::Device::kZero, "zero") && symlink("zero", kRecordFileName) == 0; }},
      {"a link to a full device",
       [] { return test::MakeDeviceNode(test::Device::kFull, "full") && symlink("full", kRecordFileName) == 0; }},
      {"a FIFO", [] { return mkfifo(kRecordFileName, 0600) == 0; }},
      {"a socket",
       [] {
         test::MakeSocket(kRecordFileName);
         return std::filesystem::exists(kRecordFileName);
       }},
      {"another user's link to the user's file",
       [&secret] {
         WriteFileBytes("passwd", secret);
         // Run as that other user, the link would be the user's own.
         return geteuid() != kNobody && symlink("passwd", kRecordFileName) == 0 &&
                lchown(kRecordFileName, kNobody, static_cast<gid_t>(-1)) == 0;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(kRecordFileName);
    if (!c.make()) {
      std::cout << "cannot make " << c.what << " here: " << std::strerror(errno) << "\n";
      continue;
    }
    const ProgramRun run = RunScript(kAwaitReport, RealFileSystem());
    ExpectFatalEnd(run, "Path/File access error");
    EXPECT_EQ(run.output.find("root:"), std::string::npos) << "the file was read";
    EXPECT_EQ(run.output.find("USER DATA"), std::string::npos) << "the first pass went on";
  }
  if (std::filesystem::exists("passwd")) {
    EXPECT_EQ(FileBytes("passwd"), secret);
  }
}

TEST_F(ProfileFaults, WritesTheDiskRefusesEndTheRun) {
  struct Case {
    int error;
    std::string_view message;
  };
  for (const Case c : {Case{ENOSPC, "Disk full"}, Case{EDQUOT, "Disk full"}, Case{EIO, "Device I/O error"},
                       Case{EACCES, "Path/File access error"}}) {
    WriteFileBytes(kRecordFileName, SampleProfile());
    test::FakeFileSystem files;
    files.faultyFile = kRecordFileName;
    files.refuseWrite = c.error;
    SCOPED_TRACE(std::strerror(c.error));
    ExpectFatalEnd(RunScript(kEditAge + kAwaitReport, files), c.message);
    EXPECT_EQ(FileBytes(kRecordFileName), SampleProfile());
  }
}

// A write that stops short (the disk filled while it wrote) is "Disk full";
// what the disk took stays written.
TEST_F(ProfileFaults, WriteThatStopsShortIsDiskFull) {
  WriteFileBytes(kRecordFileName, SampleProfile());
  test::FakeFileSystem files;
  files.faultyFile = kRecordFileName;
  files.diskSpace = 20;
  ExpectFatalEnd(RunScript(kEditAge + kAwaitReport, files), "Disk full");
  EXPECT_EQ(FileBytes(kRecordFileName), SampleProfile()) << "the age lies beyond the bytes written";
}

// The file cannot be created where the program looks for it: the first load
// fails, before the home screen.
TEST_F(ProfileFaults, ProfileThatCannotBeCreatedEndsTheFirstPass) {
  struct Case {
    const char* what;
    std::function<bool(std::string&)> setUp;
    std::string_view message;
  };
  const Case cases[] = {
      {"a folder the user may not write",
       [](std::string& why) {
         return chmod(".", 0555) == 0 && test::BecomeUnprivilegedUser(why) && WriteIsRefused(".", why);
       },
       "Path/File access error"},
      {"a folder of that name", [](std::string&) { return std::filesystem::create_directory(kRecordFileName); },
       "Path/File access error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(kRecordFileName);
    const IsolatedRun isolated = RunIsolated(c.setUp, kAwaitReport);
    chmod(".", 0700);
    if (!Ran(isolated)) {
      ADD_FAILURE() << "could not set up: " << isolated.skipped;
      continue;
    }
    ExpectFatalEnd(isolated.run, c.message);
    EXPECT_FALSE(isolated.profileAfter.has_value());
    EXPECT_GT(isolated.pictureBytesRead, 0u) << "the pictures are read before the profile";
  }
}

TEST_F(ProfileFaults, NoFreeDirectoryEntryIsTooManyFiles) {
  const std::filesystem::path here = directory_.path();
  const IsolatedRun isolated = RunIsolated(
      [&here](std::string& why) {
        if (!test::EnterPrivateMountNamespace(why) || !test::MountTmpfs(here, "size=1m,nr_inodes=16", why) ||
            !ChangeInto(here, why)) {
          return false;
        }
        std::filesystem::copy_file(VORNAK_PICTURE_FILE, "vornak20.pic");
        return test::FillInodes(here, "entry", why);
      },
      kAwaitReport);
  if (!Ran(isolated)) GTEST_SKIP() << isolated.skipped;
  ExpectFatalEnd(isolated.run, "Too many files");
  EXPECT_FALSE(isolated.profileAfter.has_value());
}

TEST_F(ProfileFaults, WriteProtectedDiskWithoutTheFileIsPermissionDenied) {
  const std::filesystem::path here = directory_.path();
  const IsolatedRun isolated = RunIsolated(
      [&here](std::string& why) {
        return test::EnterPrivateMountNamespace(why) && test::BindReadOnly(here, why) && ChangeInto(here, why) &&
               WriteIsRefused(".", why);
      },
      kAwaitReport);
  if (!Ran(isolated)) GTEST_SKIP() << isolated.skipped;
  ExpectFatalEnd(isolated.run, "Permission denied");
  EXPECT_FALSE(isolated.profileAfter.has_value());
}

// Between the save of pass 1 and the load of pass 2 the file is changed
// behind the program's back; pass 2 saves again (E, every answer empty) and
// the run ends with X.
TEST_F(ProfileFaults, ChangesBetweenTwoPasses) {
  const Bytes sample = SampleProfile();
  Bytes grown = sample;
  grown.insert(grown.end(), 16, 0xAB);
  struct Case {
    const char* what;
    std::function<void()> change;
    std::optional<Bytes> loaded;  // what the load of pass 2 finds
    std::optional<Bytes> after;   // the file at the end; none: no file
  };
  const Case cases[] = {
      {"removed", [] { std::filesystem::remove(kRecordFileName); }, std::nullopt, Bytes(54, 0)},
      {"cut to nothing", [] { std::filesystem::resize_file(kRecordFileName, 0); }, Bytes{}, Bytes(54, 0)},
      {"cut to 30 bytes", [] { std::filesystem::resize_file(kRecordFileName, 30); },
       Bytes(sample.begin(), sample.begin() + 30),
       [&] {
         Bytes b(sample.begin(), sample.begin() + 30);
         b.resize(54, 0);
         return b;
       }()},
      {"grown past the record", [&] { WriteFileBytes(kRecordFileName, grown); }, grown, grown},
  };
  const std::string emptyEdit = "type e\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n";
  const std::string script = "until SELECTION:? \nscreen\n" + emptyEdit + "until SELECTION:? \nscreen\n" + emptyEdit +
                             "until SELECTION:? \nscreen\ntype x\nkey Enter\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFileBytes(kRecordFileName, sample);
    test::FakeFileSystem files;
    files.beforeLoad = [&](int pass) {
      if (pass == 2) c.change();
    };
    const ProgramRun run = RunScript(script, files);
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<test::ScreenDump> screens = test::ReadScreens(run.output);
    ASSERT_EQ(screens.size(), 3u);
    ASSERT_EQ(files.loads().size(), 3u);
    EXPECT_EQ(files.loads()[1], c.loaded);
    EXPECT_EQ(test::PanelDifference(screens[0], sample), "");
    EXPECT_EQ(test::PanelDifference(screens[1], c.loaded.value_or(Bytes{})), "") << screens[1].Text();
    EXPECT_EQ(files.loads()[2], c.after);
    EXPECT_EQ(test::PanelDifference(screens[2], c.after.value_or(Bytes{})), "") << screens[2].Text();
    EXPECT_EQ(FileBytes(kRecordFileName), c.after);
  }
}

TEST_F(ProfileFaults, ReplacedByAFolderBetweenTwoPasses) {
  WriteFileBytes(kRecordFileName, SampleProfile());
  test::FakeFileSystem files;
  files.beforeLoad = [](int pass) {
    if (pass != 2) return;
    std::filesystem::remove(kRecordFileName);
    std::filesystem::create_directory(kRecordFileName);
  };
  ExpectFatalEnd(RunScript(kEditAge + kAwaitReport, files), "Path/File access error");
  EXPECT_TRUE(std::filesystem::is_directory(kRecordFileName));
  EXPECT_TRUE(std::filesystem::is_empty(kRecordFileName));
}

// No pulse is 0, negative or above 240 a minute: an answer outside 1 to 60
// (a stray Enter, a slip of the finger) is asked again as the line input
// asks again, and a count from 1 to 60 is taken.
TEST_F(ProfileFaults, BeatCountOutsideOneToSixtyIsAskedAgain) {
  TrainerRecord record = test::ProfileRecord(SampleProfile());
  record.level = 10;
  record.rate = 30;
  for (const char* refused : {"", "0", "-5", "61", "300", "8192"}) {
    for (const auto& [taken, beats] : {std::pair{"1", 1}, std::pair{"60", 60}}) {
      SCOPED_TRACE(std::string("refused '") + refused + "', then " + taken);
      WriteFileBytes(kRecordFileName, test::ProfileBytes(record));
      std::filesystem::remove(kLogbookFileName);
      const ProgramRun run = RunScript(std::string("until SELECTION:? \ntype s\nkey Enter\nuntil # BEATS =? \ntype ") +
                                           refused + "\nkey Enter\nscreen\ntype " + taken +
                                           "\nkey Enter\nuntil SELECTION:? \ntype x\nkey Enter\n",
                                       RealFileSystem());
      ASSERT_EQ(run.status, 0) << run.output;
      const std::string asked = std::string("# BEATS =?") + (*refused != '\0' ? " " : "") + refused;
      EXPECT_NE(run.output.find(asked + "\n\nRedo from start\n# BEATS =?\n"), std::string::npos) << run.output;
      const std::optional<Bytes> after = FileBytes(kRecordFileName);
      ASSERT_TRUE(after.has_value());
      EXPECT_EQ(test::ProfileRecord(*after).lastDate, "07-15-1990") << "the workout was saved";
      const ParsedLog log = ReadLog(RealFileSystem());
      ASSERT_EQ(log.entries.size(), 1u) << log.error;
      EXPECT_EQ(log.entries[0].beats15, beats);
    }
  }
}

// Any 54 bytes, as a damaged file may hold them: the home screen shows every
// byte of the texts as its glyph and every number as it stands, and a pass
// that changes nothing writes the same bytes back.
TEST_F(ProfileFaults, RandomBytesAsTheProfileShowAndComeBackUnchanged) {
  std::mt19937 random(54);
  const std::string unchangedEdit = "type e\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n";
  for (int i = 0; i < 60; ++i) {
    Bytes bytes(54);
    for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(random() & 0xFF);
    WriteFileBytes(kRecordFileName, bytes);
    const ProgramRun run =
        RunScript("until SELECTION:? \nscreen\n" + unchangedEdit + "until SELECTION:? \nscreen\ntype x\nkey Enter\n",
                  RealFileSystem());
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<test::ScreenDump> screens = test::ReadScreens(run.output);
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_EQ(test::PanelDifference(screens[0], bytes), "") << screens[0].Text();
    EXPECT_EQ(test::PanelDifference(screens[1], bytes), "") << screens[1].Text();
    EXPECT_EQ(FileBytes(kRecordFileName), bytes);
  }
}

}  // namespace
}  // namespace vornak
