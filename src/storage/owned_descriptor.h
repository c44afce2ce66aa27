// A descriptor of the file system seam, closed through it when it goes out
// of scope.
#pragma once

#include <cerrno>
#include <utility>

#include "storage/file_system.h"

namespace vornak {

class OwnedDescriptor {
 public:
  OwnedDescriptor(FileSystem& files, int fd) : files_(&files), fd_(fd) {}
  ~OwnedDescriptor() { Reset(); }
  OwnedDescriptor(OwnedDescriptor&& other) noexcept : files_(other.files_), fd_(std::exchange(other.fd_, -1)) {}
  OwnedDescriptor& operator=(OwnedDescriptor&& other) noexcept {
    if (this != &other) {
      Reset();
      files_ = other.files_;
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  OwnedDescriptor(const OwnedDescriptor&) = delete;
  OwnedDescriptor& operator=(const OwnedDescriptor&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Gives the descriptor up to the caller, who closes it.
  int Release() { return std::exchange(fd_, -1); }
  // Closes without a word: a close of a descriptor that wrote nothing loses
  // nothing, and errno stays what the last real failure set it to.
  void Reset() {
    if (fd_ < 0) return;
    const int error = errno;
    files_->Close(std::exchange(fd_, -1));
    errno = error;
  }

 private:
  FileSystem* files_;
  int fd_;
};

}  // namespace vornak
