#include "storage/regular_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/program_end.h"

namespace vornak {
namespace {

constexpr mode_t kAnyWritePermission = S_IWUSR | S_IWGRP | S_IWOTH;

bool AsksToWrite(int flags) { return (flags & O_ACCMODE) != O_RDONLY; }

// What the name held before the open, as far as it matters.
struct Found {
  bool refused = false;  // no regular file, or a link that may not be trusted
  bool existed = false;
  std::optional<uid_t> foreignLinkOwner;  // a link of another user: who owns it
};

// Looks at the name before opening it, so that nothing but a regular file,
// or nothing at all, is ever opened. A name that cannot be looked at is left
// to the open, which reports why.
Found LookBeforeOpening(FileSystem& files, const char* path) {
  Found found;
  struct stat entry {};
  if (files.LinkStatus(path, entry) != 0) return found;
  found.existed = true;
  if (!S_ISLNK(entry.st_mode)) {
    found.refused = !S_ISREG(entry.st_mode);
    return found;
  }
  struct stat target {};
  const bool leads = files.PathStatus(path, target) == 0;
  if (entry.st_uid != geteuid()) {
    found.refused = !leads || target.st_uid != entry.st_uid;
    found.foreignLinkOwner = entry.st_uid;
  }
  found.refused = found.refused || (leads && !S_ISREG(target.st_mode));
  found.existed = leads;
  return found;
}

}  // namespace

int OpenRegularFile(FileSystem& files, const char* path, int flags, mode_t mode) {
  bool refused = false;
  const int fd = TryOpenRegularFile(files, path, flags, mode, refused);
  if (refused) Fail(message::kPathFileAccessError);
  return fd;
}

int TryOpenRegularFile(FileSystem& files, const char* path, int flags, mode_t mode, bool& refused) {
  refused = false;
  const Found found = LookBeforeOpening(files, path);
  if (found.refused) {
    refused = true;
    return -1;
  }
  // Should the name change between the look and the open, the open still
  // neither waits for a FIFO's other end nor takes a terminal over; the
  // check of what was opened below then refuses it. For a regular file the
  // flag has no effect on reads and writes.
  int fd = -1;
  do {
    fd = files.Open(path, flags | O_NONBLOCK | O_NOCTTY, mode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  struct stat opened {};
  const bool regular = files.Status(fd, opened) == 0 && S_ISREG(opened.st_mode);
  const bool trusted = !found.foreignLinkOwner || opened.st_uid == *found.foreignLinkOwner;
  if (!regular || !trusted) {
    files.Close(fd);
    refused = true;
    return -1;
  }
  if (found.existed && AsksToWrite(flags) && (opened.st_mode & kAnyWritePermission) == 0) {
    files.Close(fd);
    errno = EACCES;
    return -1;
  }
  return fd;
}

}  // namespace vornak
