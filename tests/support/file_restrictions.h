// Ways to make the operating system itself refuse the program's files, where
// a file's permission bits would not (root is never refused them). They change
// the calling process for good, so tests call them inside a child process
// (support/child_process.h). Each returns false with the reason in `why` when
// this machine does not allow it; the test then skips.
#pragma once

#include <filesystem>
#include <string>

namespace vornak::test {

// Root becomes the user and group "nobody" (65534) with no other groups, so
// that permission bits apply; any other user stays as it is.
bool BecomeUnprivilegedUser(std::string& why);

// A mount table of the process's own, changes to which nobody else sees: for
// root a new mount namespace, for other users one inside a new user
// namespace.
bool EnterPrivateMountNamespace(std::string& why);

// A tmpfs over `directory` with the mount options `options` ("size=64k",
// "nr_inodes=8"). Change into the directory again afterwards to be on it.
bool MountTmpfs(const std::filesystem::path& directory, const std::string& options, std::string& why);

// `directory`, bound over itself read-only. Change into it again afterwards.
bool BindReadOnly(const std::filesystem::path& directory, std::string& why);

// Takes every free block of the file system holding `directory`, with one
// file there named `name`.
bool FillBlocks(const std::filesystem::path& directory, const std::string& name, std::string& why);

// Takes every free inode of the file system holding `directory`, with empty
// files there whose names start with `prefix`.
bool FillInodes(const std::filesystem::path& directory, const std::string& prefix, std::string& why);

}  // namespace vornak::test
