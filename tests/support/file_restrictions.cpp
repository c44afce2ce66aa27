/*
 * Takes rights or room away from the calling process through Linux system calls, so that later
 * file operations fail in the kernel itself. One group of functions drops root or gives the
 * process its own mount table; the mounting functions rely on that table being entered first, and
 * the filling functions then use up what a small mounted disk has. Failures come back as false
 * with the reason in `why`.
 */
#include "support/file_restrictions.h"

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

namespace vornak::test {
namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

// Call it straight after the failed call, while errno still belongs to that call. It returns false
// so that callers can report and leave in one statement.
bool Refused(const std::string& what, std::string& why) {
  why = what + ": " + std::strerror(errno);
  return false;
}

// The stream buffers the text, so the kernel's refusal may only show at the close; the state is
// therefore tested after it.
bool WriteProcFile(const char* path, const std::string& text, std::string& why) {
  std::ofstream file(path);
  file << text;
  file.close();
  if (!file) {
    why = std::string("cannot write ") + path;
    return false;
  }
  return true;
}

}  // namespace

bool BecomeUnprivilegedUser(std::string& why) {
  if (geteuid() != 0) return true;
  // The order matters: groups, then group, then user. Once setuid has given up root, the first two
  // would be refused.
  if (setgroups(0, nullptr) != 0) return Refused("setgroups", why);
  if (setgid(kNoGroup) != 0) return Refused("setgid", why);
  if (setuid(kNobody) != 0) return Refused("setuid", why);
  if (geteuid() == 0) {
    why = "still root after setuid";
    return false;
  }
  return true;
}

bool EnterPrivateMountNamespace(std::string& why) {
  if (geteuid() == 0) {
    if (unshare(CLONE_NEWNS) != 0) return Refused("unshare of the mount namespace", why);
  } else {
    // The ids are read before unshare, because inside a new user namespace they show as the
    // overflow id until the maps are written.
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return Refused("unshare of a user and mount namespace", why);
    // The kernel refuses an unprivileged gid_map until setgroups is denied, so that write goes
    // first. A map such as "0 1000 1" makes user 1000 outside appear as root inside, for a range
    // of one id.
    if (!WriteProcFile("/proc/self/setgroups", "deny", why) ||
        !WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1", why) ||
        !WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1", why)) {
      return false;
    }
  }
  // Nothing mounted from here on reaches the other namespaces.
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return Refused("private mounts", why);
  return true;
}

bool MountTmpfs(const std::filesystem::path& directory, const std::string& options, std::string& why) {
  if (mount("tmpfs", directory.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
    return Refused("mount of a tmpfs with " + options, why);
  }
  return true;
}

bool BindReadOnly(const std::filesystem::path& directory, std::string& why) {
  // Two steps are needed: a plain bind ignores the read-only flag, and the remount can only change
  // a directory that is already a mount point.
  if (mount(directory.c_str(), directory.c_str(), nullptr, MS_BIND, nullptr) != 0) return Refused("bind mount", why);
  if (mount(nullptr, directory.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
    return Refused("read-only remount", why);
  }
  return true;
}

bool FillBlocks(const std::filesystem::path& directory, const std::string& name, std::string& why) {
  const int fd = open((directory / name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return Refused("cannot make the filler file", why);
  const std::vector<char> block(65536, 'f');
  // Large writes first, then single bytes for whatever page is left.
  for (const std::size_t size : {block.size(), std::size_t{1}}) {
    for (;;) {
      const ssize_t n = write(fd, block.data(), size);
      if (n < 0 && errno == EINTR) continue;
      // A short write is progress too; the loop goes on until nothing more is taken.
      if (n > 0) continue;
      if (n < 0 && errno != ENOSPC) {
        close(fd);
        return Refused("filling the disk", why);
      }
      break;
    }
  }
  // The file stays behind, since removing it would free its blocks again.
  close(fd);
  return true;
}

bool FillInodes(const std::filesystem::path& directory, const std::string& prefix, std::string& why) {
  constexpr int kMostInodes = 100000;  // a disk of its own has few
  for (int i = 0; i < kMostInodes; ++i) {
    // O_EXCL makes each success a new inode; a name already there is reported as an error rather
    // than counted as one taken.
    const int fd =
        open((directory / (prefix + std::to_string(i))).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      // Closing at once keeps the loop from running out of descriptors, while the empty file holds
      // on to its inode.
      close(fd);
      continue;
    }
    if (errno == ENOSPC) return true;
    return Refused("filling the inodes", why);
  }
  why = "the file system has too many free inodes to fill";
  return false;
}

}  // namespace vornak::test
