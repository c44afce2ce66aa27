// One copy of the program per profile folder. The folder itself is locked
// (flock on a descriptor of it) for as long as the program runs, so that a
// second copy started on the same profile, which would save its stale record
// over the one the first copy's workout earned, can refuse to start. No file
// is made for it, the profile stays closed between its transfers, and the
// kernel lets the lock go when the program ends in any way.
#pragma once

#include <string>

#include "storage/file_system.h"

namespace vornak {

enum class FolderLockState : unsigned char {
  kHeld,         // this copy holds the folder
  kTaken,        // another copy holds it: this one must not run
  kUnsupported,  // the file system cannot lock (`why` says so): run as before
  kNoFolder,     // the folder cannot be opened: the profile's own use tells why
};

class FolderLock {
 public:
  // Locks the folder of the profile as `files` places it, making the folder
  // first where the file places say it is to be made.
  explicit FolderLock(FileSystem& files);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  FolderLockState state() const { return state_; }
  // Why the folder could not be locked, for kUnsupported.
  const std::string& why() const { return why_; }

 private:
  FileSystem& files_;
  int folder_ = -1;
  FolderLockState state_ = FolderLockState::kNoFolder;
  std::string why_;
};

}  // namespace vornak
