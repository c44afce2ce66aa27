// The few file operations the program needs, behind a seam so that tests can
// make the operating system refuse what it would otherwise allow (a root
// user is never refused a write, for one). The real one calls POSIX.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>

namespace vornak {

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // As open(2): a descriptor, or -1 with errno set.
  virtual int Open(const char* path, int flags, mode_t mode) = 0;
  // As pread(2) and pwrite(2).
  virtual ssize_t ReadAt(int fd, void* buffer, std::size_t size, off_t offset) = 0;
  virtual ssize_t WriteAt(int fd, const void* buffer, std::size_t size, off_t offset) = 0;
  virtual int Close(int fd) = 0;
  // The length of the open file, as lseek(2) to its end: -1 with errno set.
  // The workout log asks it before it appends.
  virtual off_t SizeOf(int fd) = 0;
  // As ftruncate(2): the workout log cuts back a line the disk took only
  // part of.
  virtual int Truncate(int fd, off_t length) = 0;
  // As fsync(2): called after a write, before the close, so that what was
  // written is on the disk once the close returns.
  virtual int Sync(int fd) = 0;
  // As fstat(2) of an open descriptor, lstat(2) of a name (a symbolic link
  // itself) and stat(2) of a name (what a link leads to): 0, or -1 with errno.
  virtual int Status(int fd, struct stat& status) = 0;
  virtual int LinkStatus(const char* path, struct stat& status) = 0;
  virtual int PathStatus(const char* path, struct stat& status) = 0;
};

// The operating system's own files.
FileSystem& RealFileSystem();

}  // namespace vornak
