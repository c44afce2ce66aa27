// Opening the program's files only when they are what they claim to be: a
// regular file, or a symbolic link to one whose owner may be trusted. Nothing
// else is ever opened for a transfer: a device would swallow the writes or
// feed endless bytes, a FIFO or a socket would block.
#pragma once

#include "storage/file_system.h"

namespace vornak {

// As `files.Open(path, flags, mode)`, never blocking, when `path` names
// - a regular file, or nothing (and `flags` may create it), or
// - a symbolic link to one of these that belongs to the running user, or a
//   link to a regular file that belongs to the link's owner (the kernel's
//   rule for links in shared folders: another user's planted link never
//   leads to the running user's files).
// A file that existed and has no write permission bit is read-only for every
// user, root included, as the PC's read-only mark was: a request for write
// access to it is refused with EACCES like any refusal of the system.
//
// Returns the open descriptor, or -1 with errno set when the system refuses
// (the caller may ask for other access then). Any other name (a device, a
// FIFO, a socket, a folder, an untrusted link) ends the program with
// "Path/File access error" before a byte is read or written.
int OpenRegularFile(FileSystem& files, const char* path, int flags, mode_t mode);

// The same rules for a file whose trouble must not end the program (the
// workout log): a name that is no regular file, or an untrusted link, gives
// -1 with `refused` set, and nothing was opened.
int TryOpenRegularFile(FileSystem& files, const char* path, int flags, mode_t mode, bool& refused);

}  // namespace vornak
