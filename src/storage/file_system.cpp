#include "storage/file_system.h"

#include <fcntl.h>
#include <unistd.h>

namespace vornak {
namespace {

class PosixFileSystem final : public FileSystem {
 public:
  int Open(const char* path, int flags, mode_t mode) override { return ::open(path, flags | O_CLOEXEC, mode); }
  ssize_t ReadAt(int fd, void* buffer, std::size_t size, off_t offset) override {
    return ::pread(fd, buffer, size, offset);
  }
  ssize_t WriteAt(int fd, const void* buffer, std::size_t size, off_t offset) override {
    return ::pwrite(fd, buffer, size, offset);
  }
  int Close(int fd) override { return ::close(fd); }
  off_t SizeOf(int fd) override { return ::lseek(fd, 0, SEEK_END); }
  int Truncate(int fd, off_t length) override { return ::ftruncate(fd, length); }
  int Sync(int fd) override { return ::fsync(fd); }
  int Status(int fd, struct stat& status) override { return ::fstat(fd, &status); }
  int LinkStatus(const char* path, struct stat& status) override { return ::lstat(path, &status); }
  int PathStatus(const char* path, struct stat& status) override { return ::stat(path, &status); }
};

}  // namespace

FileSystem& RealFileSystem() {
  static PosixFileSystem files;
  return files;
}

}  // namespace vornak
