/*
 * Replaces a file as a whole, so that its name leads either to the old contents or to the complete
 * new ones. ReplaceFile locates the target, refuses irregular files and those on the caller's
 * list, and leaves the work to WriteAndRename. That writes a temporary file in the same folder,
 * syncs it and renames it over the target. Failures travel upwards through errno and end as a
 * message for the user.
 */
#include "storage/file_replacement.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "storage/file_places.h"
#include "storage/owned_descriptor.h"
#include "storage/record_file.h"
#include "storage/regular_file.h"
#include "storage/rower_image_file.h"

namespace vornak {
namespace {

constexpr mode_t kNewFileMode = 0666;  // less the user's umask
constexpr mode_t kPermissionBits = 07777;
constexpr int kMaxNameAttempts = 100;

std::string CannotWrite(const std::string& path, int error) {
  return "cannot write " + path + " (" + std::strerror(error) + "); it is left as it was";
}

// A new file of a name no one else uses, beside the target: its descriptor
// and name, or -1 with errno set.
int CreateBeside(FileSystem& files, int folder, std::string& name) {
  for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
    name = ".vornak20-" + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp";
    // O_EXCL makes creation fail with EEXIST if the name is taken, even by a link. Only that error
    // leads to another attempt; any other is returned at once.
    const int fd = files.OpenAt(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, kNewFileMode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// All of `bytes` into `fd`, synced; false with errno set.
bool WriteAll(FileSystem& files, int fd, std::string_view bytes) {
  // A write may take only part of the data: if 4 of 10 bytes go through, the next pass writes 6
  // from offset 4. An interrupted write is repeated from the same offset. Empty input skips the
  // loop but is still synced.
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = files.WriteAt(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = ENOSPC;  // the disk takes nothing more
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  int synced = 0;
  do {
    synced = files.Sync(fd);
  } while (synced != 0 && errno == EINTR);
  return synced == 0;
}

// Writes the new file and puts it in the target's place; errno set when that
// fails, and then no new file stays.
bool WriteAndRename(FileSystem& files, const LocatedFile& target, std::string_view bytes) {
  std::string temporary;
  OwnedDescriptor fd(files, CreateBeside(files, target.folder, temporary));
  // Nothing was created, so there is nothing to remove and errno is still that of the failed open.
  if (!fd.valid()) return false;
  bool done = WriteAll(files, fd.get(), bytes);
  // The new file takes over the permissions of the one it replaces; the mask drops the file type,
  // so 0100644 becomes 0644. Without an existing file the mode from its creation stays.
  if (done && target.existing) done = files.ChangeMode(fd.get(), target.existing->st_mode & kPermissionBits) == 0;
  // Release gives up ownership first, so the descriptor is not closed a second time on the way
  // out. A close error can report a failed write, so it is checked before the rename.
  if (done) done = files.Close(fd.Release()) == 0 || errno == EINTR;
  if (done) done = files.Rename(target.folder, temporary.c_str(), target.name.c_str()) == 0;
  if (!done) {
    // Closing and removing can both overwrite errno, so the cause of the failure is kept aside and
    // put back for the caller's message.
    const int error = errno;
    fd.Reset();
    files.Remove(target.folder, temporary.c_str());
    errno = error;
  }
  return done;
}

}  // namespace

// Identifies the files by device and inode, not by path, so that ReplaceFile recognises one of
// them under another spelling or through a hard link. Files that do not exist yet add nothing to
// the list.
std::vector<FileIdentity> ProgramFiles(FileSystem& files) {
  std::vector<FileIdentity> found;
  for (const char* name : {kRecordFileName, kLogbookFileName, kHeartRateFileName, kRowerImageFileName}) {
    LocatedFile located;
    if (LocateRegularFile(files, name, false, located) == Location::kFound && located.existing) {
      found.push_back({located.existing->st_dev, located.existing->st_ino});
    }
    if (located.folder >= 0) files.Close(located.folder);
  }
  return found;
}

std::string ReplaceFile(FileSystem& files, const std::string& path, std::string_view bytes,
                        const std::vector<FileIdentity>& untouchable) {
  LocatedFile target;
  const Location location = LocateRegularFile(files, path.c_str(), false, target);
  // Saved at once, before later calls can change it.
  const int error = errno;
  // Owns the folder's descriptor from here, so that each return below closes it; WriteAndRename
  // works relative to it while it is open.
  OwnedDescriptor folder(files, target.folder);
  if (location == Location::kRefused) return path + " is no regular file; it is left alone";
  if (location == Location::kFailed) return CannotWrite(path, error);
  if (target.existing &&
      std::find(untouchable.begin(), untouchable.end(),
                FileIdentity{target.existing->st_dev, target.existing->st_ino}) != untouchable.end()) {
    return path +
           " is one of the program's own files (the profile, the workout log or the pictures); it is left "
           "alone";
  }
  if (!WriteAndRename(files, target, bytes)) return CannotWrite(path, errno);
  // An empty text means success; otherwise the result is the message to show.
  return {};
}

}  // namespace vornak
