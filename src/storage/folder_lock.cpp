#include "storage/folder_lock.h"

#include <cerrno>
#include <cstring>

#include "storage/record_file.h"

namespace vornak {

FolderLock::FolderLock(FileSystem& files) : files_(files) {
  std::string name;
  folder_ = files_.OpenFolderOf(kRecordFileName, true, name);
  if (folder_ < 0) return;
  int locked = 0;
  do {
    locked = files_.Lock(folder_);
  } while (locked != 0 && errno == EINTR);
  if (locked == 0) {
    state_ = FolderLockState::kHeld;
    return;
  }
  if (errno == EWOULDBLOCK) {
    state_ = FolderLockState::kTaken;
  } else {
    // ENOLCK, EOPNOTSUPP (some network file systems), EBADF (a folder that
    // may be searched but not read).
    state_ = FolderLockState::kUnsupported;
    why_ = std::strerror(errno);
  }
  files_.Close(folder_);
  folder_ = -1;
}

FolderLock::~FolderLock() {
  if (folder_ >= 0) files_.Close(folder_);
}

}  // namespace vornak
