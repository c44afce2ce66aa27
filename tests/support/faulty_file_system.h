// The real file system, with refusals put in where a test wants them, and
// counts of what was done.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "support/forwarding_file_system.h"

namespace vornak::test {

class FaultyFileSystem : public ForwardingFileSystem {
 public:
  // The errno an open fails with (0: it goes on), by path and flags.
  std::function<int(const char* path, int flags)> refuseOpen = [](const char*, int) { return 0; };
  int refuseRead = 0;
  int refuseWrite = 0;
  std::size_t shortWriteTo = 0;  // a write stops after this many bytes, when not 0
  int refuseClose = 0;           // the descriptor is closed all the same
  int refuseSync = 0;
  bool failOnWrite = false;  // a write is a test failure in itself

  int opens = 0, closes = 0, syncs = 0;
  std::size_t bytesRead = 0;
  // The calls on descriptors, in order: "open", "read", "write", "sync",
  // "close".
  std::vector<std::string> calls;

  int Open(const char* path, int flags, mode_t mode) override;
  ssize_t ReadAt(int fd, void* buffer, std::size_t size, off_t offset) override;
  ssize_t WriteAt(int fd, const void* buffer, std::size_t size, off_t offset) override;
  int Close(int fd) override;
  int Sync(int fd) override;
};

}  // namespace vornak::test
