/*
 * Turns the operations of the seam into POSIX calls and hands results and errno back to the
 * caller. A path is split and its folder opened once; later opens, renames and removals name files
 * inside that descriptor. The object keeps no state, so one shared instance serves every caller,
 * and each descriptor is the caller's to close.
 */
#include "storage/file_system.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace vornak {
namespace {

// A folder that may be searched but not read still holds files the program
// can open in it; only the lock needs it readable.
int OpenFolder(const char* path) {
  const int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Only EACCES earns the second try; another failure, such as a missing folder, goes back with
  // its own errno.
  if (fd >= 0 || errno != EACCES) return fd;
  return ::open(path, O_PATH | O_DIRECTORY | O_CLOEXEC);
}

class PosixFileSystem final : public FileSystem {
 public:
  int OpenFolderOf(const char* path, bool, std::string& name) override {
    std::string folder;
    SplitPath(path, folder, name);
    return OpenFolder(folder.c_str());
  }
  int MakeFolder(const char* path, mode_t mode) override { return ::mkdir(path, mode); }
  int OpenAt(int folder, const char* name, int flags, mode_t mode) override {
    return ::openat(folder, name, flags | O_CLOEXEC, mode);
  }
  int ReadLink(int fd, std::string& target) override {
    std::array<char, 4096> text{};
    const ssize_t n = ::readlinkat(fd, "", text.data(), text.size());
    if (n < 0) return -1;
    // readlinkat cuts a long target short without an error, so a full buffer may hold only part of
    // one: 4095 bytes is the longest target accepted.
    if (static_cast<std::size_t>(n) == text.size()) {
      errno = ENAMETOOLONG;
      return -1;
    }
    target.assign(text.data(), static_cast<std::size_t>(n));
    return 0;
  }
  ssize_t ReadAt(int fd, void* buffer, std::size_t size, off_t offset) override {
    return ::pread(fd, buffer, size, offset);
  }
  ssize_t WriteAt(int fd, const void* buffer, std::size_t size, off_t offset) override {
    return ::pwrite(fd, buffer, size, offset);
  }
  ssize_t Write(int fd, const void* buffer, std::size_t size) override { return ::write(fd, buffer, size); }
  int Close(int fd) override { return ::close(fd); }
  off_t NextData(int fd, off_t offset) override {
#ifdef SEEK_DATA
    return ::lseek(fd, offset, SEEK_DATA);
#else
    // A system that tells no holes (WebAssembly's): all of the file is data.
    const off_t size = ::lseek(fd, 0, SEEK_END);
    if (size < 0) return -1;
    // As with SEEK_DATA, no data starts at or past the end: in a 10-byte file offset 9 gives 9 and
    // offset 10 gives ENXIO.
    if (offset >= size) {
      errno = ENXIO;
      return -1;
    }
    return offset;
#endif
  }
  // Moves the descriptor's file position to the end; ReadAt and WriteAt carry their own offsets
  // and are not affected.
  off_t SizeOf(int fd) override { return ::lseek(fd, 0, SEEK_END); }
  int Sync(int fd) override { return ::fsync(fd); }
  int Status(int fd, struct stat& status) override { return ::fstat(fd, &status); }
  int ChangeMode(int fd, mode_t mode) override { return ::fchmod(fd, mode); }
  int Rename(int folder, const char* from, const char* to) override { return ::renameat(folder, from, folder, to); }
  int Remove(int folder, const char* name) override { return ::unlinkat(folder, name, 0); }
  int Lock(int fd) override { return ::flock(fd, LOCK_EX | LOCK_NB); }
};

}  // namespace

FileSystem& RealFileSystem() {
  static PosixFileSystem files;
  return files;
}

// `a/b/c` gives `a/b` and `c`; a path that ends in a slash gives an empty name.
void SplitPath(const std::string& path, std::string& folder, std::string& name) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    folder = ".";
    name = path;
    return;
  }
  folder = slash == 0 ? "/" : path.substr(0, slash);
  name = path.substr(slash + 1);
}

}  // namespace vornak
