/*
 * Passes file calls on to the real file system, and on the way counts them, logs them and makes
 * them fail as the test has set. Descriptors are sorted at opening: folders and looks go into one
 * set, files for transfer into a map by name, and the name decides later which faults apply and
 * whether the profile is meant. Opens and closes of the profile together tell loads from saves.
 */
#include "support/fake_file_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>

#include "storage/record_file.h"
#include "storage/rower_image_file.h"
#include "support/profile_bytes.h"

namespace vornak::test {

bool FakeFileSystem::Faulty(int fd) const {
  if (faultyFile.empty()) return true;
  // With a name set, a descriptor missing from the map, such as a folder's, is never faulty.
  const auto name = names_.find(fd);
  return name != names_.end() && name->second == faultyFile;
}

bool FakeFileSystem::IsProfile(int fd) const {
  const auto name = names_.find(fd);
  return name != names_.end() && name->second == kRecordFileName;
}

bool FakeFileSystem::Interrupted(const char* call) {
  // Erasing the entry is what makes the failure happen once: the caller's retry no longer finds
  // it.
  if (interruptOnce.erase(call) == 0) return false;
  errno = EINTR;
  return true;
}

void FakeFileSystem::WatchLoad(const char* path) {
  if (path != std::string_view(kRecordFileName) || !nextIsLoad_ || loadBegun_) return;
  loadBegun_ = true;  // the fallback opens of the same load come here too
  // The hook runs before the profile is noted, so a change it makes shows in this pass's entry.
  // The pass number is one more than the loads noted so far.
  beforeLoad(static_cast<int>(loads_.size()) + 1);
  loads_.push_back(FileBytes(kRecordFileName));
}

int FakeFileSystem::OpenFolderOf(const char* path, bool making, std::string& name) {
  WatchLoad(path);
  const int fd = RealFileSystem().OpenFolderOf(path, making, name);
  if (fd >= 0) folders_.insert(fd);
  return fd;
}

int FakeFileSystem::MakeFolder(const char* path, mode_t mode) {
  if (const int error = refuseMakeFolder(path); error != 0) {
    errno = error;
    return -1;
  }
  return RealFileSystem().MakeFolder(path, mode);
}

int FakeFileSystem::OpenAt(int folder, const char* name, int flags, mode_t mode) {
  const bool look = (flags & O_PATH) != 0;
  if (!look) {
    beforeOpen(name, flags);
    if (Interrupted("open")) return -1;
    if (const int error = refuseOpen(name, flags); error != 0) {
      errno = error;
      return -1;
    }
  }
  const int fd = RealFileSystem().OpenAt(folder, name, flags, mode);
  if (fd < 0) return fd;
  if (look) {
    folders_.insert(fd);
  } else {
    // Only opens that succeeded get here, so a refused or interrupted one is neither counted nor
    // logged.
    ++opens;
    calls.emplace_back("open");
    names_[fd] = name;
  }
  return fd;
}

ssize_t FakeFileSystem::ReadAt(int fd, void* buffer, std::size_t size, off_t offset) {
  calls.emplace_back("read");
  if (Interrupted("read")) return -1;
  if (refuseRead != 0 && Faulty(fd)) {
    errno = refuseRead;
    return -1;
  }
  const ssize_t got = RealFileSystem().ReadAt(fd, buffer, size, offset);
  if (got > 0) {
    bytesRead += static_cast<std::size_t>(got);
    const auto name = names_.find(fd);
    if (name != names_.end() && name->second == kRowerImageFileName) pictureBytesRead_ += static_cast<std::size_t>(got);
  }
  return got;
}

ssize_t FakeFileSystem::Written(int fd, std::size_t size, const std::function<ssize_t(std::size_t)>& write) {
  calls.emplace_back("write");
  if (failOnWrite) ADD_FAILURE() << "nothing should be written";
  if (Interrupted("write")) return -1;
  beforeWrite();
  if (!Faulty(fd)) return write(size);
  if (refuseWrite != 0 || diskSpace == std::size_t{0}) {
    // An explicit refusal wins over a full disk when both are set.
    errno = refuseWrite != 0 ? refuseWrite : ENOSPC;
    return -1;
  }
  // With 100 bytes of space, two writes of 60 take 60 and then 40, and a third fails with ENOSPC.
  // Only what was really written is taken off.
  const std::size_t taken = diskSpace ? std::min(size, *diskSpace) : size;
  const ssize_t written = write(taken);
  if (diskSpace && written > 0) *diskSpace -= static_cast<std::size_t>(written);
  return written;
}

ssize_t FakeFileSystem::WriteAt(int fd, const void* buffer, std::size_t size, off_t offset) {
  return Written(fd, size, [&](std::size_t n) { return RealFileSystem().WriteAt(fd, buffer, n, offset); });
}

ssize_t FakeFileSystem::Write(int fd, const void* buffer, std::size_t size) {
  return Written(fd, size, [&](std::size_t n) { return RealFileSystem().Write(fd, buffer, n); });
}

int FakeFileSystem::Close(int fd) {
  if (folders_.erase(fd) != 0) return RealFileSystem().Close(fd);
  ++closes;
  calls.emplace_back("close");
  // This has to be asked before the name is erased below, since the answer depends on it.
  const bool faulty = Faulty(fd);
  if (IsProfile(fd)) {
    // Closing the profile ends one transfer, and the next is taken to be of the other kind: load,
    // save, load and so on.
    nextIsLoad_ = !nextIsLoad_;
    loadBegun_ = false;
  }
  // The system reuses descriptor numbers, so an old name must not stay behind for the next file.
  names_.erase(fd);
  const int result = RealFileSystem().Close(fd);
  if (refuseClose != 0 && faulty) {
    // Set after the real close, which could otherwise overwrite errno.
    errno = refuseClose;
    return -1;
  }
  return result;
}

int FakeFileSystem::Sync(int fd) {
  // Counted and logged before any failure, so refused and interrupted syncs are included.
  ++syncs;
  calls.emplace_back("sync");
  if (Interrupted("sync")) return -1;
  if (refuseSync != 0 && Faulty(fd)) {
    errno = refuseSync;
    return -1;
  }
  return RealFileSystem().Sync(fd);
}

}  // namespace vornak::test
