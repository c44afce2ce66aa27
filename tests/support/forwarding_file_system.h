// The real file system, every call passed on: the base of the test file
// systems, which override only the calls they watch or refuse.
#pragma once

#include "storage/file_system.h"

namespace vornak::test {

class ForwardingFileSystem : public FileSystem {
 public:
  int Open(const char* path, int flags, mode_t mode) override { return RealFileSystem().Open(path, flags, mode); }
  ssize_t ReadAt(int fd, void* buffer, std::size_t size, off_t offset) override {
    return RealFileSystem().ReadAt(fd, buffer, size, offset);
  }
  ssize_t WriteAt(int fd, const void* buffer, std::size_t size, off_t offset) override {
    return RealFileSystem().WriteAt(fd, buffer, size, offset);
  }
  int Close(int fd) override { return RealFileSystem().Close(fd); }
  off_t SizeOf(int fd) override { return RealFileSystem().SizeOf(fd); }
  int Truncate(int fd, off_t length) override { return RealFileSystem().Truncate(fd, length); }
  int Sync(int fd) override { return RealFileSystem().Sync(fd); }
  int Status(int fd, struct stat& status) override { return RealFileSystem().Status(fd, status); }
  int LinkStatus(const char* path, struct stat& status) override { return RealFileSystem().LinkStatus(path, status); }
  int PathStatus(const char* path, struct stat& status) override { return RealFileSystem().PathStatus(path, status); }
};

}  // namespace vornak::test
