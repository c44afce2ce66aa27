/*
 * Passes file accesses on to the real file system and tracks by descriptor which ones belong to
 * the profile or the picture. Open starts a load and records the profile, ReadAt counts picture
 * bytes, and closing a profile descriptor switches between expecting a load and a save.
 */
#include "support/watched_file_system.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "storage/record_file.h"
#include "storage/rower_image_file.h"

namespace vornak::test {

std::optional<Bytes> FileBytes(const char* name) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(name, error)) return std::nullopt;
  if (!std::ifstream(name, std::ios::binary)) return std::nullopt;
  // The std::string selects the other overload; passing name would call this function again
  // without end.
  return FileBytes(std::string(name));
}

int WatchedFileSystem::Open(const char* path, int flags, mode_t mode) {
  const bool profile = std::strcmp(path, kRecordFileName) == 0;
  if (profile && nextIsLoad_ && !loadBegun_) {
    loadBegun_ = true;  // the fallback opens of the same load come here too
    // Runs before the snapshot, so loads_ includes the test's changes; the pass number is the
    // count so far plus 1.
    beforeLoad(static_cast<int>(loads_.size()) + 1);
    loads_.push_back(FileBytes(kRecordFileName));
  }
  const int fd = RealFileSystem().Open(path, flags, mode);
  if (fd >= 0 && profile) profileFds_.insert(fd);
  if (fd >= 0 && std::strcmp(path, kRowerImageFileName) == 0) pictureFds_.insert(fd);
  return fd;
}

ssize_t WatchedFileSystem::ReadAt(int fd, void* buffer, std::size_t size, off_t offset) {
  const ssize_t n = RealFileSystem().ReadAt(fd, buffer, size, offset);
  if (n > 0 && pictureFds_.contains(fd)) pictureBytesRead_ += static_cast<std::size_t>(n);
  return n;
}

int WatchedFileSystem::Close(int fd) {
  // A descriptor is forgotten on close, since the system may reuse its number for another file.
  if (profileFds_.erase(fd) != 0) {
    nextIsLoad_ = !nextIsLoad_;
    loadBegun_ = false;
  }
  pictureFds_.erase(fd);
  return RealFileSystem().Close(fd);
}

}  // namespace vornak::test
