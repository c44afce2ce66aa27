// The real file system, watched: it notes the profile as every load of the
// main loop found it, counts the bytes read from the picture file, and lets a
// test change the files between two passes of the main loop, while the
// program runs.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "support/forwarding_file_system.h"
#include "support/profile_files.h"

namespace vornak::test {

using Bytes = std::vector<std::uint8_t>;

// The bytes of the file `name` in the current directory; none when there is
// no such file or it cannot be read as one. (Writing: WriteFileBytes.)
std::optional<Bytes> FileBytes(const char* name);

class WatchedFileSystem : public ForwardingFileSystem {
 public:
  // Called right before the load at the top of pass `pass` (from 1) opens
  // the profile.
  std::function<void(int pass)> beforeLoad = [](int) {};

  // The profile as each load found it, in pass order (none: absent).
  const std::vector<std::optional<Bytes>>& loads() const { return loads_; }
  std::size_t pictureBytesRead() const { return pictureBytesRead_; }

  int Open(const char* path, int flags, mode_t mode) override;
  ssize_t ReadAt(int fd, void* buffer, std::size_t size, off_t offset) override;
  int Close(int fd) override;

 private:
  // The main loop loads at the top of a pass and saves at the bottom, so a
  // profile transfer after a save, or the first one, is a load.
  bool nextIsLoad_ = true;
  bool loadBegun_ = false;
  std::set<int> profileFds_;
  std::set<int> pictureFds_;
  std::vector<std::optional<Bytes>> loads_;
  std::size_t pictureBytesRead_ = 0;
};

}  // namespace vornak::test
