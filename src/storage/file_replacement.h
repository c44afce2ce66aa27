// A whole file written anew, as the logbook's chart picture is: the bytes go
// to a new file beside the target, are synced, and the new file is renamed
// over the target, so that a failure at any step leaves the target exactly as
// it was and a reader never sees half a file. Only a regular file, or
// nothing, is replaced; a link to a regular file by the link rules of the
// program's files (regular_file.h) has its target replaced.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "storage/file_system.h"

namespace vornak {

// A file as the system knows it, whatever its names.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The program's own files that exist now (the profile, the workout log, the
// heart-rate file and the pictures, where `files` places them): never a
// target.
std::vector<FileIdentity> ProgramFiles(FileSystem& files);

// Replaces the file `path` with `bytes`, unless it is one of `untouchable`.
// The new file keeps the old one's permission bits; a new one gets 0666 less
// the umask. Returns why it could not (the target then unchanged), or
// nothing.
std::string ReplaceFile(FileSystem& files, const std::string& path, std::string_view bytes,
                        const std::vector<FileIdentity>& untouchable);

}  // namespace vornak
