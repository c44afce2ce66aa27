/*
 * Makes FIFOs, sockets, device nodes and symbolic links for tests. Failures are reported through
 * gtest, except that MakeDeviceNode returns false. A fatal ASSERT leaves only the helper, so the
 * calling test goes on.
 */
#include "support/special_files.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vornak::test {

void MakeFifo(const char* name) { ASSERT_EQ(mkfifo(name, 0600), 0) << std::strerror(errno); }

void MakeSocket(const char* name) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Strictly less, to leave room for the terminating zero that strcpy writes.
  ASSERT_LT(std::strlen(name), sizeof address.sun_path);
  std::strcpy(address.sun_path, name);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(fd, 0) << std::strerror(errno);
  // EXPECT rather than ASSERT, which would return before the descriptor is closed.
  EXPECT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
  close(fd);
}

bool MakeDeviceNode(Device device, const char* name) {
  // The Linux numbers of the memory devices: null, zero and full.
  const unsigned minor = device == Device::kNull ? 3 : device == Device::kZero ? 5 : 7;
  return mknod(name, S_IFCHR | 0666, makedev(1, minor)) == 0;
}

void MakeLink(const char* target, const char* name, uid_t owner) {
  ASSERT_EQ(symlink(target, name), 0) << std::strerror(errno);
  // lchown changes the link itself, not its target; group -1 leaves the group as it is.
  ASSERT_EQ(lchown(name, owner, static_cast<gid_t>(-1)), 0) << std::strerror(errno);
}

}  // namespace vornak::test
