// The few file operations the program needs, behind a seam so that tests can
// make the operating system refuse what it would otherwise allow (a root
// user is never refused a write, for one) or change a folder between two
// calls. The real one calls POSIX.
//
// Files are opened inside a descriptor of their folder (openat), never by a
// whole path that could lead somewhere else between a look and an open.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace vornak {

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Opens the folder that holds the file `path` (a plain name lies in the
  // current folder) for use with the calls below, as open(2) with O_RDONLY |
  // O_DIRECTORY, and sets `name` to the file's name inside it. With `making`
  // (the caller is about to create the file) a folder that is to be made is
  // made first. A descriptor, or -1 with errno set.
  virtual int OpenFolderOf(const char* path, bool making, std::string& name) = 0;
  // As mkdir(2): the file places make the profile's folder, and each missing
  // folder above it, right before a file is first created in it (through
  // OpenFolderOf with `making`). 0, or -1 with errno (EEXIST when the name is
  // there already, whatever it is).
  virtual int MakeFolder(const char* path, mode_t mode) = 0;
  // As openat(2) in an open folder (a name with slashes, or an absolute one,
  // as openat takes it), closed on exec (O_CLOEXEC), so that no descriptor
  // of the program's files reaches a program it starts.
  virtual int OpenAt(int folder, const char* name, int flags, mode_t mode) = 0;
  // What the symbolic link opened as `fd` (O_PATH | O_NOFOLLOW) leads to, as
  // readlinkat(2) with an empty name: 0, or -1 with errno.
  virtual int ReadLink(int fd, std::string& target) = 0;
  // As pread(2) and pwrite(2).
  virtual ssize_t ReadAt(int fd, void* buffer, std::size_t size, off_t offset) = 0;
  virtual ssize_t WriteAt(int fd, const void* buffer, std::size_t size, off_t offset) = 0;
  // As write(2): the workout log is opened with O_APPEND, so each line is
  // one write that the kernel puts at the file's end, whoever else appends.
  virtual ssize_t Write(int fd, const void* buffer, std::size_t size) = 0;
  virtual int Close(int fd) = 0;
  // As lseek(2) with SEEK_DATA: where the next bytes that are not a hole
  // start, at `offset` or after it; -1 with errno ENXIO when the file holds
  // only a hole from there to its end. The picture reader passes over the
  // holes of a sparse file, whose zero bytes it would drop anyway.
  virtual off_t NextData(int fd, off_t offset) = 0;
  // The length of the open file, as lseek(2) to its end: -1 with errno set.
  virtual off_t SizeOf(int fd) = 0;
  // As fsync(2): called after a write, before the close, so that what was
  // written is on the disk once the close returns.
  virtual int Sync(int fd) = 0;
  // As fstat(2) of an open descriptor (an O_PATH one too): 0, or -1 with
  // errno.
  virtual int Status(int fd, struct stat& status) = 0;
  // As fchmod(2): a replaced picture keeps the permissions of the old one.
  virtual int ChangeMode(int fd, mode_t mode) = 0;
  // As renameat(2) and unlinkat(2) inside one open folder.
  virtual int Rename(int folder, const char* from, const char* to) = 0;
  virtual int Remove(int folder, const char* name) = 0;
  // As flock(2) with LOCK_EX | LOCK_NB: 0, or -1 with errno (EWOULDBLOCK
  // while another descriptor holds the lock).
  virtual int Lock(int fd) = 0;
};

// The operating system's own files.
FileSystem& RealFileSystem();

// The folder and the name of `path`, split at its last slash: "." for a
// plain name, "/" for a name in the root folder.
void SplitPath(const std::string& path, std::string& folder, std::string& name);

}  // namespace vornak
