// The lock of the profile's folder: one copy of the program per folder.
#include "storage/folder_lock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <vector>

#include "storage/file_places.h"
#include "storage/placed_file_system.h"
#include "support/forwarding_file_system.h"
#include "support/program_run.h"

namespace vornak {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> Entries(const fs::path& folder) {
  std::vector<fs::path> entries;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) entries.push_back(entry.path());
  std::sort(entries.begin(), entries.end());
  return entries;
}

class FolderLockTest : public ::testing::Test {
 protected:
  test::ScratchDirectory directory_;
};

// Each copy of the program opens the folder for itself, as two processes do;
// the lock is held as long as the first one lives and is then free again.
TEST_F(FolderLockTest, ASecondCopyFindsTheFolderTakenUntilTheFirstEnds) {
  const std::vector<fs::path> before = Entries(".");
  std::optional<FolderLock> first(std::in_place, RealFileSystem());
  ASSERT_EQ(first->state(), FolderLockState::kHeld);
  {
    const FolderLock second(RealFileSystem());
    EXPECT_EQ(second.state(), FolderLockState::kTaken);
  }
  EXPECT_EQ(Entries("."), before) << "no file is made for the lock";
  first.reset();
  const FolderLock third(RealFileSystem());
  EXPECT_EQ(third.state(), FolderLockState::kHeld);
}

// The user's data folder is made for its lock, as for the profile; a folder
// elsewhere is another profile and locked on its own.
TEST_F(FolderLockTest, TheLockIsTheProfilesFolderWhereverThePlacesPutIt) {
  FilePlaces data;
  data.profileFolder = (directory_.path() / "home/.local/share/vornak20").string();
  data.picturePath = "vornak20.pic";
  data.makeProfileFolder = true;
  PlacedFileSystem placed(RealFileSystem(), data);
  const FolderLock here(RealFileSystem());
  const FolderLock there(placed);
  EXPECT_EQ(here.state(), FolderLockState::kHeld);
  EXPECT_EQ(there.state(), FolderLockState::kHeld);
  EXPECT_TRUE(fs::is_directory(data.profileFolder));
  EXPECT_TRUE(fs::is_empty(data.profileFolder));
  PlacedFileSystem again(RealFileSystem(), data);
  EXPECT_EQ(FolderLock(again).state(), FolderLockState::kTaken);
}

// A file system that cannot lock (some network file systems) runs the
// program as before and says why.
TEST_F(FolderLockTest, AFileSystemThatCannotLockLetsTheProgramRun) {
  struct NoLocks : test::ForwardingFileSystem {
    int Lock(int) override {
      errno = ENOLCK;
      return -1;
    }
  } files;
  const FolderLock lock(files);
  EXPECT_EQ(lock.state(), FolderLockState::kUnsupported);
  EXPECT_EQ(lock.why(), "No locks available");
}

}  // namespace
}  // namespace vornak
