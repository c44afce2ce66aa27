// The real file system as the tests see it: refusals put in where a test
// wants them, and a note of what was done. It tells a load of the profile
// from a save, notes the profile as every load of the main loop found it, and
// lets a test change the files between two passes of the main loop, while
// the program runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/forwarding_file_system.h"

namespace vornak::test {

using Bytes = std::vector<std::uint8_t>;

class FakeFileSystem : public ForwardingFileSystem {
 public:
  // Refusals, each an errno (0: none). An open of a file for a transfer is
  // refused by its name in its folder and the flags; the looks at a name
  // (O_PATH) and the opens of folders are never refused.
  std::function<int(const char* name, int flags)> refuseOpen = [](const char*, int) { return 0; };
  // The making of a folder, refused by its path.
  std::function<int(const char* path)> refuseMakeFolder = [](const char*) { return 0; };
  // Called right before a file is opened for a transfer, after it was looked
  // at: a test may change the folder there, as another process could.
  std::function<void(const char* name, int flags)> beforeOpen = [](const char*, int) {};
  // The refusals below, and the disk space, hit only the file of this name
  // (as the program opens it) when set; else every file.
  std::string faultyFile;
  int refuseRead = 0;
  int refuseWrite = 0;
  // The bytes the disk still takes, when set: a write stops short where they
  // end, and one with none left fails with ENOSPC.
  std::optional<std::size_t> diskSpace;
  int refuseClose = 0;  // the descriptor is closed all the same
  int refuseSync = 0;
  bool failOnWrite = false;  // a write is a test failure in itself
  // Called right before each write: a test may write to the file there, as
  // another process could.
  std::function<void()> beforeWrite = [] {};
  // The calls on files named here ("open", "read", "write", "sync") fail
  // once each with EINTR, as when a signal comes while they wait, and then
  // go on as usual.
  std::set<std::string> interruptOnce;

  // Called right before the load at the top of pass `pass` (from 1) looks
  // for the profile.
  std::function<void(int pass)> beforeLoad = [](int) {};

  // Of the files opened for a transfer; folders are not counted.
  int opens = 0, closes = 0, syncs = 0;
  std::size_t bytesRead = 0;  // from every file
  // The calls on descriptors, in order: "open", "read", "write", "sync",
  // "close".
  std::vector<std::string> calls;

  // The profile as each load found it, in pass order (none: absent).
  const std::vector<std::optional<Bytes>>& loads() const { return loads_; }
  std::size_t pictureBytesRead() const { return pictureBytesRead_; }

  int OpenFolderOf(const char* path, bool making, std::string& name) override;
  int MakeFolder(const char* path, mode_t mode) override;
  int OpenAt(int folder, const char* name, int flags, mode_t mode) override;
  ssize_t ReadAt(int fd, void* buffer, std::size_t size, off_t offset) override;
  ssize_t WriteAt(int fd, const void* buffer, std::size_t size, off_t offset) override;
  ssize_t Write(int fd, const void* buffer, std::size_t size) override;
  int Close(int fd) override;
  int Sync(int fd) override;

 private:
  bool Faulty(int fd) const;
  // Whether `call` is to fail with EINTR this time; then errno is set.
  bool Interrupted(const char* call);
  bool IsProfile(int fd) const;
  // A write as the faults and the disk space allow: `write` does the rest.
  ssize_t Written(int fd, std::size_t size, const std::function<ssize_t(std::size_t)>& write);
  // Notes the profile before the first open of each load.
  void WatchLoad(const char* path);

  std::map<int, std::string> names_;  // the open descriptors, by the name opened
  std::set<int> folders_;             // the open descriptors of folders and looks
  // The main loop loads at the top of a pass and saves at the bottom, so a
  // profile transfer after a save, or the first one, is a load.
  bool nextIsLoad_ = true;
  bool loadBegun_ = false;
  std::vector<std::optional<Bytes>> loads_;
  std::size_t pictureBytesRead_ = 0;
};

}  // namespace vornak::test
