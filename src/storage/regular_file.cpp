#include "storage/regular_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/program_end.h"
#include "storage/owned_descriptor.h"

namespace vornak {
namespace {

constexpr mode_t kAnyWritePermission = S_IWUSR | S_IWGRP | S_IWOTH;
// As the kernel's own limit of links followed in one name.
constexpr int kMaxLinks = 40;
// A file created by someone else right between the look and the create is
// looked at again, a few times.
constexpr int kMaxAttempts = 3;

// Every flag this file adds to an open, and why. A name is first looked at
// as itself (O_PATH | O_NOFOLLOW): a link is seen as a link, and nothing is
// read or waited for, whatever the name is. A link's target is then looked
// at in the folder the link leads into, opened only to look in
// (O_PATH | O_DIRECTORY). The file looked at is opened for the caller's reads
// and writes (a create the caller asked for is dropped: the file is there),
// and a new one created where nothing was, with
// - O_NOFOLLOW: a link put in the place of what was looked at fails the open
//   (ELOOP) instead of being followed past the rules of trust above;
// - O_NONBLOCK: a FIFO or a device put there cannot make the open wait; the
//   check of what was opened then refuses it;
// - O_NOCTTY: a terminal put there never becomes the program's controlling
//   terminal;
// - for a create, O_CREAT | O_EXCL: a file that came meanwhile is never
//   taken over but looked at again.
// The file system closes every descriptor on exec (O_CLOEXEC) by itself.
constexpr int kLookFlags = O_PATH | O_NOFOLLOW;
constexpr int kLinkFolderFlags = O_PATH | O_DIRECTORY;
constexpr int kOpenSafely = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
int TransferFlags(int asked) { return (asked & ~(O_CREAT | O_EXCL)) | kOpenSafely; }
int CreateFlags(int asked) { return asked | O_CREAT | O_EXCL | kOpenSafely; }

bool AsksToWrite(int flags) { return (flags & O_ACCMODE) != O_RDONLY; }

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

int Retrying(const auto& call) {
  int result = -1;
  do {
    result = call();
  } while (result < 0 && errno == EINTR);
  return result;
}

// What a name leads to, looked at through descriptors only.
struct Found {
  Location location = Location::kFailed;
  OwnedDescriptor folder;
  std::string name;
  OwnedDescriptor look;  // O_PATH of the regular file there; none when nothing is
  struct stat status {};
};

// Follows the links of `name` in `folder` until a regular file, or nothing,
// or anything else. Each link must belong to the running user, or else the
// file it leads to to the link's owner (`requiredOwner`).
Found Follow(FileSystem& files, OwnedDescriptor folder, std::string name) {
  std::optional<uid_t> requiredOwner;
  Found found{Location::kFailed, std::move(folder), std::move(name), OwnedDescriptor(files, -1)};
  for (int links = 0;; ++links) {
    found.look = OwnedDescriptor(
        files, Retrying([&] { return files.OpenAt(found.folder.get(), found.name.c_str(), kLookFlags, 0); }));
    if (!found.look.valid()) {
      // Nothing is there: a name to create, but never through another's link.
      found.location = errno == ENOENT && !requiredOwner ? Location::kFound
                       : errno == ENOENT                 ? Location::kRefused
                                                         : Location::kFailed;
      return found;
    }
    if (files.Status(found.look.get(), found.status) != 0) return found;
    if (S_ISREG(found.status.st_mode)) {
      const bool trusted = !requiredOwner || found.status.st_uid == *requiredOwner;
      found.location = trusted ? Location::kFound : Location::kRefused;
      return found;
    }
    if (!S_ISLNK(found.status.st_mode)) {
      found.location = Location::kRefused;
      return found;
    }
    if (links == kMaxLinks) {
      errno = ELOOP;
      return found;
    }
    const uid_t linkOwner = found.status.st_uid;
    if (linkOwner != geteuid()) {
      if (requiredOwner && *requiredOwner != linkOwner) {
        found.location = Location::kRefused;
        return found;
      }
      requiredOwner = linkOwner;
    }
    std::string target;
    if (files.ReadLink(found.look.get(), target) != 0) return found;
    std::string targetFolder;
    SplitPath(target, targetFolder, found.name);
    if (found.name.empty() || found.name == "." || found.name == "..") {
      found.location = Location::kRefused;  // a link to a folder
      return found;
    }
    found.folder = OwnedDescriptor(
        files, Retrying([&] { return files.OpenAt(found.folder.get(), targetFolder.c_str(), kLinkFolderFlags, 0); }));
    if (!found.folder.valid()) return found;
  }
}

Found Locate(FileSystem& files, const char* path, bool making) {
  std::string name;
  OwnedDescriptor folder(files, files.OpenFolderOf(path, making, name));
  if (!folder.valid()) return Found{Location::kFailed, std::move(folder), std::move(name), OwnedDescriptor(files, -1)};
  return Follow(files, std::move(folder), std::move(name));
}

// The file `found` saw, opened for the transfer, when it is still the same
// file. -1 with `refused` set when the name changed meanwhile.
int OpenTheFileSeen(FileSystem& files, Found& found, int flags, bool& refused) {
  const int transfer = TransferFlags(flags);
  OwnedDescriptor fd(files,
                     Retrying([&] { return files.OpenAt(found.folder.get(), found.name.c_str(), transfer, 0); }));
  if (!fd.valid()) {
    refused = errno == ELOOP;  // a link put in its place
    return -1;
  }
  struct stat opened {};
  if (files.Status(fd.get(), opened) != 0) return -1;
  if (!S_ISREG(opened.st_mode) || !SameFile(opened, found.status)) {
    refused = true;
    return -1;
  }
  if (AsksToWrite(flags) && (opened.st_mode & kAnyWritePermission) == 0) {
    errno = EACCES;
    return -1;
  }
  return fd.Release();
}

// A new file, where nothing was. -1 with errno EEXIST when something came
// meanwhile: the caller looks again.
int CreateTheFile(FileSystem& files, Found& found, int flags, mode_t mode) {
  const int create = CreateFlags(flags);
  return Retrying([&] { return files.OpenAt(found.folder.get(), found.name.c_str(), create, mode); });
}

}  // namespace

int OpenRegularFile(FileSystem& files, const char* path, int flags, mode_t mode) {
  bool refused = false;
  const int fd = TryOpenRegularFile(files, path, flags, mode, refused);
  if (refused) FailOnFile(message::kPathFileAccessError, path);
  return fd;
}

int TryOpenRegularFile(FileSystem& files, const char* path, int flags, mode_t mode, bool& refused) {
  refused = false;
  const bool creating = (flags & O_CREAT) != 0;
  for (int attempt = 1;; ++attempt) {
    Found found = Locate(files, path, creating);
    if (found.location != Location::kFound) {
      refused = found.location == Location::kRefused;
      return -1;
    }
    if (found.look.valid()) return OpenTheFileSeen(files, found, flags, refused);
    if (!creating) {
      errno = ENOENT;
      return -1;
    }
    const int fd = CreateTheFile(files, found, flags, mode);
    if (fd >= 0 || errno != EEXIST || attempt == kMaxAttempts) return fd;
  }
}

Location LocateRegularFile(FileSystem& files, const char* path, bool making, LocatedFile& located) {
  Found found = Locate(files, path, making);
  if (found.location != Location::kFound) return found.location;
  located.name = std::move(found.name);
  located.existing.reset();
  if (found.look.valid()) located.existing = found.status;
  located.folder = found.folder.Release();
  return Location::kFound;
}

}  // namespace vornak
