// The real file system, every call passed on: the base of the test file
// systems, which override only the calls they watch or refuse.
#pragma once

#include "storage/file_system.h"

namespace vornak::test {

// Holds no state: each override hands its arguments unchanged to RealFileSystem() and returns the
// result, so descriptors, filled-in arguments and errno are those of the real call. The real file
// system is a separate object, so calls it makes on itself do not come back through a derived
// class's overrides.
class ForwardingFileSystem : public FileSystem {
 public:
  int OpenFolderOf(const char* path, bool making, std::string& name) override {
    return RealFileSystem().OpenFolderOf(path, making, name);
  }
  int MakeFolder(const char* path, mode_t mode) override { return RealFileSystem().MakeFolder(path, mode); }
  // Goes straight to the real file system; a derived class that watches opens by overriding Open
  // does not see calls made directly to OpenAt.
  int OpenAt(int folder, const char* name, int flags, mode_t mode) override {
    return RealFileSystem().OpenAt(folder, name, flags, mode);
  }
  int ReadLink(int fd, std::string& target) override { return RealFileSystem().ReadLink(fd, target); }
  ssize_t ReadAt(int fd, void* buffer, std::size_t size, off_t offset) override {
    return RealFileSystem().ReadAt(fd, buffer, size, offset);
  }
  ssize_t WriteAt(int fd, const void* buffer, std::size_t size, off_t offset) override {
    return RealFileSystem().WriteAt(fd, buffer, size, offset);
  }
  // Separate from WriteAt: a derived class that refuses or counts only WriteAt lets these writes
  // through, and must override both to catch every write.
  ssize_t Write(int fd, const void* buffer, std::size_t size) override {
    return RealFileSystem().Write(fd, buffer, size);
  }
  int Close(int fd) override { return RealFileSystem().Close(fd); }
  off_t NextData(int fd, off_t offset) override { return RealFileSystem().NextData(fd, offset); }
  off_t SizeOf(int fd) override { return RealFileSystem().SizeOf(fd); }
  int Sync(int fd) override { return RealFileSystem().Sync(fd); }
  int Status(int fd, struct stat& status) override { return RealFileSystem().Status(fd, status); }
  int ChangeMode(int fd, mode_t mode) override { return RealFileSystem().ChangeMode(fd, mode); }
  int Rename(int folder, const char* from, const char* to) override {
    return RealFileSystem().Rename(folder, from, to);
  }
  int Remove(int folder, const char* name) override { return RealFileSystem().Remove(folder, name); }
  int Lock(int fd) override { return RealFileSystem().Lock(fd); }
};

}  // namespace vornak::test
