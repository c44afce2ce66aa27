// A whole file written anew beside its target and renamed over it: what may
// be a target, and that a failure leaves the target as it was.
#include "storage/file_replacement.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <filesystem>
#include <functional>
#include <string>

#include "storage/record_file.h"
#include "support/fake_file_system.h"
#include "support/profile_files.h"
#include "support/program_run.h"
#include "support/special_files.h"

namespace vornak {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr std::string_view kNew = "new picture";
const Bytes kOld = {'o', 'l', 'd'};

Bytes Of(std::string_view text) { return Bytes(text.begin(), text.end()); }

mode_t ModeOf(const char* path) {
  struct stat status {};
  EXPECT_EQ(::lstat(path, &status), 0);
  return status.st_mode;
}

class FileReplacement : public ::testing::Test {
 protected:
  // Nothing but the names the test made stays in the folder: no new file
  // is left behind.
  void ExpectOnly(std::initializer_list<const char*> names) {
    std::vector<std::string> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(".")) {
      const std::string name = entry.path().filename().string();
      if (name != "vornak20.pic") found.push_back(name);
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> expected(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
  }

  test::ScratchDirectory directory_;
};

TEST_F(FileReplacement, ARegularFileOrNothingIsReplacedKeepingItsPermissions) {
  EXPECT_EQ(ReplaceFile(RealFileSystem(), "chart.png", kNew, {}), "");
  EXPECT_EQ(test::FileBytes("chart.png"), Of(kNew));
  const mode_t umask = ::umask(0);
  ::umask(umask);
  EXPECT_EQ(ModeOf("chart.png") & 07777, 0666 & ~umask);

  test::WriteFileBytes("chart.png", kOld);
  ASSERT_EQ(::chmod("chart.png", 0640), 0);
  EXPECT_EQ(ReplaceFile(RealFileSystem(), "chart.png", kNew, {}), "");
  EXPECT_EQ(test::FileBytes("chart.png"), Of(kNew));
  EXPECT_EQ(ModeOf("chart.png") & 07777, 0640u);

  // The user's own link: what it leads to is replaced, the link stays.
  fs::create_directory("pictures");
  test::WriteFileBytes("pictures/chart.png", kOld);
  test::MakeLink("pictures/chart.png", "link.png", geteuid());
  EXPECT_EQ(ReplaceFile(RealFileSystem(), "link.png", kNew, {}), "");
  EXPECT_TRUE(fs::is_symlink("link.png"));
  EXPECT_EQ(test::FileBytes("pictures/chart.png"), Of(kNew));
  ExpectOnly({"chart.png", "link.png", "pictures"});
}

// Nothing but a regular file is ever a target: a device would take the
// bytes (or, as root, be deleted), a FIFO would block. A test that needs a
// device makes its own node.
TEST_F(FileReplacement, WhatIsNoRegularFileIsLeftAloneWithoutWaiting) {
  struct Case {
    const char* what;
    std::function<bool()> make;  // false: this machine cannot make it
  };
  const Case cases[] = {
      {"a FIFO", [] { return ::mkfifo("target", 0600) == 0; }},
      {"a folder", [] { return fs::create_directory("target"); }},
      {"a full device of the test's own", [] { return test::MakeDeviceNode(test::Device::kFull, "target"); }},
      {"a link to the device", [] {
         if (!test::MakeDeviceNode(test::Device::kFull, "device")) return false;
         test::MakeLink("device", "target", geteuid());
         return true;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all("target");
    fs::remove_all("device");
    if (!c.make()) {
      std::cout << "skipped (" << c.what << " cannot be made here: " << std::strerror(errno) << ")\n";
      continue;
    }
    const mode_t type = ModeOf("target") & S_IFMT;
    ::alarm(10);  // an open that blocks ends the test instead of hanging it
    EXPECT_EQ(ReplaceFile(RealFileSystem(), "target", kNew, {}), "target is no regular file; it is left alone");
    ::alarm(0);
    EXPECT_EQ(ModeOf("target") & S_IFMT, type);
  }
}

TEST_F(FileReplacement, TheProgramsOwnFilesAreNeverATarget) {
  test::WriteFileBytes(kRecordFileName, kOld);
  test::MakeLink(kRecordFileName, "profile-link", geteuid());
  ASSERT_EQ(::link(kRecordFileName, "hard-link"), 0);
  const std::vector<FileIdentity> own = ProgramFiles(RealFileSystem());
  for (const char* path : {kRecordFileName, "profile-link", "hard-link", "vornak20.pic"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(ReplaceFile(RealFileSystem(), path, kNew, own),
              std::string(path) +
                  " is one of the program's own files (the profile, the workout log or the pictures); it is left alone");
  }
  EXPECT_EQ(test::FileBytes(kRecordFileName), kOld);
}

// A disk that fills, a sync or a close that fails: the old picture stays as
// it was, and the new file is gone again.
TEST_F(FileReplacement, AFailureLeavesTheTargetAsItWas) {
  struct Case {
    const char* what;
    std::function<void(test::FakeFileSystem&)> refuse;
    std::string told;
  };
  const Case cases[] = {
      {"a full disk", [](test::FakeFileSystem& f) { f.diskSpace = 4; },
       "cannot write chart.png (No space left on device); it is left as it was"},
      {"a write", [](test::FakeFileSystem& f) { f.refuseWrite = EIO; },
       "cannot write chart.png (Input/output error); it is left as it was"},
      {"a sync", [](test::FakeFileSystem& f) { f.refuseSync = EIO; },
       "cannot write chart.png (Input/output error); it is left as it was"},
      {"a close", [](test::FakeFileSystem& f) { f.refuseClose = EDQUOT; },
       "cannot write chart.png (Disk quota exceeded); it is left as it was"},
      {"the new file", [](test::FakeFileSystem& f) { f.refuseOpen = [](const char*, int) { return EROFS; }; },
       "cannot write chart.png (Read-only file system); it is left as it was"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::WriteFileBytes("chart.png", kOld);
    test::FakeFileSystem files;
    c.refuse(files);
    EXPECT_EQ(ReplaceFile(files, "chart.png", kNew, {}), c.told);
    EXPECT_EQ(test::FileBytes("chart.png"), kOld);
    EXPECT_EQ(files.closes, files.opens);
    ExpectOnly({"chart.png"});
  }
}

}  // namespace
}  // namespace vornak
