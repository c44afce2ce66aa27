// Opening the program's files only when they are what they claim to be: a
// regular file, or a symbolic link to one whose owner may be trusted. Nothing
// else is ever opened for a transfer: a device would swallow the writes or
// feed endless bytes, a FIFO or a socket would block.
//
// Every check is made on a descriptor, never on a name: the last part of
// every name is opened without following a link (O_NOFOLLOW) inside a
// descriptor of its folder, a link is read from a descriptor of the link
// itself, and the file opened for the transfer must be the very file that
// was looked at (its device and inode). Someone who swaps a name for a link
// between the look and the open gets the open refused, not followed.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

#include "storage/file_system.h"

namespace vornak {

// As `files` opening `path` with `flags` and `mode` (O_CREAT may be among
// them), never blocking, when `path` names
// - a regular file, or nothing (and `flags` may create it), or
// - a symbolic link to one of these that belongs to the running user, or a
//   link to a regular file that belongs to the link's owner (the kernel's
//   rule for links in shared folders: another user's planted link never
//   leads to the running user's files). A link to a link follows the same
//   rules at each step.
// A file that existed and has no write permission bit is read-only for every
// user, root included, as the PC's read-only mark was: a request for write
// access to it is refused with EACCES like any refusal of the system.
//
// Returns the open descriptor, or -1 with errno set when the system refuses
// (the caller may ask for other access then). Any other name (a device, a
// FIFO, a socket, a folder, an untrusted link, a name that changed while it
// was opened) ends the program with "Path/File access error" before a byte
// is read or written.
int OpenRegularFile(FileSystem& files, const char* path, int flags, mode_t mode);

// The same rules for a file whose trouble must not end the program (the
// workout log): a name that is no regular file, or an untrusted link, gives
// -1 with `refused` set, and nothing was opened.
int TryOpenRegularFile(FileSystem& files, const char* path, int flags, mode_t mode, bool& refused);

// Where a name leads by the rules above, for a file that is to be replaced
// as a whole rather than opened: the open folder the file lies in (the
// caller closes it), the file's name there and, when a regular file is
// there, its status.
struct LocatedFile {
  int folder = -1;
  std::string name;
  std::optional<struct stat> existing;
};

enum class Location : unsigned char {
  kFound,    // `located` is set; nothing or a regular file is there
  kRefused,  // no regular file, or an untrusted link
  kFailed,   // the system refused to look (errno is set)
};

Location LocateRegularFile(FileSystem& files, const char* path, bool making, LocatedFile& located);

}  // namespace vornak
