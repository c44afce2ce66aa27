// What the program tells the user when the operating system refuses a file
// operation: the PC's fixed messages, chosen by the error number.
#pragma once

#include <string_view>

namespace vornak {

enum class FileStep : unsigned char {
  kCreate,  // opening a file that does not exist yet, to create it
  kOpen,
  kRead,
  kWrite,
};

// The message for errno `error` at `step`:
//   ENOSPC, EDQUOT   creating: "Too many files" (no room for a new entry);
//                    writing: "Disk full"
//   EMFILE, ENFILE   "Too many files"
//   ENOENT           opening to read: "File not found"; otherwise
//                    "Path/File access error" (a folder on the path is missing)
//   EBUSY, ETXTBSY, EAGAIN, EWOULDBLOCK, EDEADLK, ENOLCK
//                    "Permission denied" (another program holds the file)
//   EROFS            "Permission denied" (a write-protected disk)
//   ENXIO, ENODEV, ENOMEDIUM
//                    "Disk not ready"
//   EIO              "Device I/O error"
//   EFBIG            "Disk full"
//   anything else (EACCES, EPERM, EISDIR, ENOTDIR, EBADF, ELOOP, ...)
//                    "Path/File access error"
std::string_view FileErrorMessage(int error, FileStep step);

}  // namespace vornak
