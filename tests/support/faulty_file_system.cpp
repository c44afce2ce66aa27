/*
 * Sits between the code under test and the real file system, and fails chosen calls as the system
 * would: errno set, -1 returned. The refusal fields are read afresh at every call, so a test can
 * change them midway.
 */
#include "support/faulty_file_system.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace vornak::test {

int FaultyFileSystem::Open(const char* path, int flags, mode_t mode) {
  if (const int error = refuseOpen(path, flags); error != 0) {
    errno = error;
    return -1;
  }
  const int fd = RealFileSystem().Open(path, flags, mode);
  // A refused or failed open leaves no trace, so `opens` can be held against `closes`.
  if (fd >= 0) {
    ++opens;
    calls.emplace_back("open");
  }
  return fd;
}

ssize_t FaultyFileSystem::ReadAt(int fd, void* buffer, std::size_t size, off_t offset) {
  calls.emplace_back("read");
  if (refuseRead != 0) {
    errno = refuseRead;
    return -1;
  }
  const ssize_t got = RealFileSystem().ReadAt(fd, buffer, size, offset);
  // End of file (0) adds nothing, and an error's -1 would wrap to a huge count in the cast.
  if (got > 0) bytesRead += static_cast<std::size_t>(got);
  return got;
}

ssize_t FaultyFileSystem::WriteAt(int fd, const void* buffer, std::size_t size, off_t offset) {
  calls.emplace_back("write");
  if (failOnWrite) ADD_FAILURE() << "nothing should be written";
  if (refuseWrite != 0) {
    errno = refuseWrite;
    return -1;
  }
  // With shortWriteTo 10, a 54-byte write really stores at most 10 bytes and returns that count.
  return RealFileSystem().WriteAt(fd, buffer, shortWriteTo != 0 ? shortWriteTo : size, offset);
}

int FaultyFileSystem::Close(int fd) {
  ++closes;
  calls.emplace_back("close");
  // The real close comes first, so a refused close leaks no descriptor and errno is set after it,
  // not overwritten by it.
  RealFileSystem().Close(fd);
  if (refuseClose != 0) {
    errno = refuseClose;
    return -1;
  }
  return 0;
}

int FaultyFileSystem::Sync(int fd) {
  ++syncs;
  calls.emplace_back("sync");
  if (refuseSync != 0) {
    errno = refuseSync;
    return -1;
  }
  return RealFileSystem().Sync(fd);
}

}  // namespace vornak::test
