// The real file system, with refusals put in where a test wants them, and
// counts of what was done.
#pragma once

#include <cstddef>
#include <functional>

#include "storage/file_system.h"

namespace vornak::test {

class FaultyFileSystem : public FileSystem {
 public:
  // The errno an open fails with (0: it goes on), by path and flags.
  std::function<int(const char* path, int flags)> refuseOpen = [](const char*, int) { return 0; };
  int refuseRead = 0;
  int refuseWrite = 0;
  std::size_t shortWriteTo = 0;  // a write stops after this many bytes, when not 0
  int refuseClose = 0;           // the descriptor is closed all the same
  bool failOnWrite = false;      // a write is a test failure in itself

  int opens = 0, closes = 0;
  std::size_t bytesRead = 0;

  int Open(const char* path, int flags, mode_t mode) override;
  ssize_t ReadAt(int fd, void* buffer, std::size_t size, off_t offset) override;
  ssize_t WriteAt(int fd, const void* buffer, std::size_t size, off_t offset) override;
  int Close(int fd) override;
  off_t SizeOf(int fd) override { return RealFileSystem().SizeOf(fd); }
  int Truncate(int fd, off_t length) override { return RealFileSystem().Truncate(fd, length); }
};

}  // namespace vornak::test
