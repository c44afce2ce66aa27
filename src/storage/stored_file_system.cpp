/*
 * Answers the FileSystem calls from a FileStore and a map of built-in files, shown as one flat
 * folder without links. OpenFolderOf yields a descriptor of that folder, OpenAt one of a file in
 * it. A descriptor stands for a name and its flags only, so each read loads the contents anew and
 * each write saves the whole file. Built-in files win over stored ones of the same name and refuse
 * writes, renames and removal.
 */
#include "storage/stored_file_system.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace vornak {
namespace {

constexpr const char* kCurrentFolder = ".";
// The store's one device; inode 1 is the folder.
constexpr dev_t kStoreDevice = 1;
constexpr ino_t kFolderInode = 1;

int Failed(int error) {
  errno = error;
  return -1;
}

bool IsPlainName(const std::string& name) { return !name.empty() && name.find('/') == std::string::npos; }

std::string WithoutCurrentFolder(const char* path) {
  std::string name = path;
  while (name.rfind("./", 0) == 0) name.erase(0, 2);
  return name;
}

}  // namespace

StoredFileSystem::StoredFileSystem(FileStore& store, std::map<std::string, std::string> builtIn)
    : store_(store), builtIn_(std::move(builtIn)) {}

StoredFileSystem::OpenFile* StoredFileSystem::Find(int fd) {
  const auto open = open_.find(fd);
  return open == open_.end() ? nullptr : &open->second;
}

std::optional<std::string> StoredFileSystem::Contents(const std::string& name) {
  const auto builtIn = builtIn_.find(name);
  if (builtIn != builtIn_.end()) return builtIn->second;
  return store_.Load(name);
}

// WriteAt, Rename and the creates of OpenAt all save through here, so this check covers built-in
// names for each of them. A failed save is reported as a full disk, whatever its cause.
int StoredFileSystem::Store(const std::string& name, const std::string& bytes) {
  if (builtIn_.count(name) != 0) return Failed(EROFS);
  return store_.Save(name, bytes) ? 0 : Failed(ENOSPC);
}

// OpenRegularFile compares the inode of its look with that of its open, so a name must keep its
// number between the two. The first name asked for gets 1 + 1 + 0 = 2.
ino_t StoredFileSystem::InodeOf(const std::string& name) {
  const auto known = inodes_.find(name);
  if (known != inodes_.end()) return known->second;
  const ino_t inode = static_cast<ino_t>(kFolderInode + 1 + inodes_.size());
  inodes_.emplace(name, inode);
  return inode;
}

int StoredFileSystem::OpenFolderOf(const char* path, bool, std::string& name) {
  name = WithoutCurrentFolder(path);
  if (!IsPlainName(name)) return Failed(ENOENT);
  return OpenAt(-1, kCurrentFolder, O_RDONLY | O_DIRECTORY, 0);
}

// EEXIST is what MakeFolders in placed_file_system.cpp takes for a folder already there, so it
// goes on.
int StoredFileSystem::MakeFolder(const char*, mode_t) { return Failed(EEXIST); }

int StoredFileSystem::OpenAt(int, const char* path, int flags, mode_t) {
  const std::string name = WithoutCurrentFolder(path);
  if (name == kCurrentFolder || name.empty()) {
    // The entry's empty name marks the folder; reads, writes and Status test for it.
    open_[nextFd_] = OpenFile{};
    return nextFd_++;
  }
  if (!IsPlainName(name)) return Failed(ENOENT);
  if ((flags & O_DIRECTORY) != 0) return Failed(ENOTDIR);
  const bool exists = Contents(name).has_value();
  if ((flags & O_CREAT) != 0 && (flags & O_EXCL) != 0 && exists) return Failed(EEXIST);
  if (!exists) {
    if ((flags & O_CREAT) == 0) return Failed(ENOENT);
    if (Store(name, "") != 0) return -1;
  }
  const bool writes = (flags & O_ACCMODE) != O_RDONLY && (flags & O_PATH) == 0;
  // Refused here rather than at the first write, so that OpenRecordFile can fall back to read-only
  // access.
  if (writes && builtIn_.count(name) != 0) return Failed(EROFS);
  if (writes && (flags & O_TRUNC) != 0 && Store(name, "") != 0) return -1;
  open_[nextFd_] = OpenFile{name, flags};
  return nextFd_++;
}

// Status shows only regular files and the folder, so Follow never gets as far as reading a link.
int StoredFileSystem::ReadLink(int, std::string&) { return Failed(EINVAL); }

ssize_t StoredFileSystem::ReadAt(int fd, void* buffer, std::size_t size, off_t offset) {
  const OpenFile* file = Find(fd);
  if (file == nullptr || (file->flags & O_PATH) != 0) return Failed(EBADF);
  if (file->name.empty()) return Failed(EISDIR);
  const std::optional<std::string> bytes = Contents(file->name);
  if (!bytes) return Failed(ENOENT);
  const auto at = static_cast<std::size_t>(offset);
  if (offset < 0) return Failed(EINVAL);
  if (at >= bytes->size()) return 0;
  // Of 54 bytes, 4096 asked for at 50 give 4; the next read, at 54, gives 0, the end of the file.
  const std::size_t count = std::min(size, bytes->size() - at);
  std::memcpy(buffer, bytes->data() + at, count);
  return static_cast<ssize_t>(count);
}

ssize_t StoredFileSystem::WriteAt(int fd, const void* buffer, std::size_t size, off_t offset) {
  const OpenFile* file = Find(fd);
  if (file == nullptr || file->name.empty() || (file->flags & O_ACCMODE) == O_RDONLY) return Failed(EBADF);
  if (offset < 0) return Failed(EINVAL);
  std::string bytes = Contents(file->name).value_or(std::string());
  const auto at = static_cast<std::size_t>(offset);
  // Bytes outside the written range are kept, and a gap is filled with zeros: 4 bytes at 20 in a
  // file of 10 make it 24 long, with 10 to 19 zero.
  if (bytes.size() < at + size) bytes.resize(at + size, '\0');
  std::memcpy(bytes.data() + at, buffer, size);
  if (Store(file->name, bytes) != 0) return -1;
  return static_cast<ssize_t>(size);
}

ssize_t StoredFileSystem::Write(int fd, const void* buffer, std::size_t size) {
  const OpenFile* file = Find(fd);
  if (file == nullptr || file->name.empty()) return Failed(EBADF);
  // Only the log is written this way, opened to append.
  const off_t end = SizeOf(fd);
  // A file removed since the open fails here with ENOENT, where WriteAt alone would make it anew.
  if (end < 0) return -1;
  return WriteAt(fd, buffer, size, end);
}

int StoredFileSystem::Close(int fd) { return open_.erase(fd) == 1 ? 0 : Failed(EBADF); }

// Holes are not told apart: data starts at the offset itself. ENXIO at the end tells ReadFields to
// stop.
off_t StoredFileSystem::NextData(int fd, off_t offset) {
  const off_t size = SizeOf(fd);
  if (size < 0) return -1;
  if (offset >= size) return Failed(ENXIO);
  return offset;
}

off_t StoredFileSystem::SizeOf(int fd) {
  const OpenFile* file = Find(fd);
  if (file == nullptr) return Failed(EBADF);
  if (file->name.empty()) return 0;
  const std::optional<std::string> bytes = Contents(file->name);
  if (!bytes) return Failed(ENOENT);
  return static_cast<off_t>(bytes->size());
}

// Nothing waits here to be written: WriteAt has already handed the bytes to the store.
int StoredFileSystem::Sync(int fd) { return Find(fd) == nullptr ? Failed(EBADF) : 0; }

int StoredFileSystem::Status(int fd, struct stat& status) {
  const OpenFile* file = Find(fd);
  if (file == nullptr) return Failed(EBADF);
  status = {};
  status.st_dev = kStoreDevice;
  status.st_nlink = 1;
  if (file->name.empty()) {
    status.st_mode = S_IFDIR | 0700;
    status.st_ino = kFolderInode;
    return 0;
  }
  const off_t size = SizeOf(fd);
  if (size < 0) return -1;
  status.st_mode = S_IFREG | (builtIn_.count(file->name) != 0 ? 0444 : 0644);
  status.st_ino = InodeOf(file->name);
  status.st_size = size;
  return 0;
}

// Accepted but not kept: Status works the mode out from whether the file is built in.
int StoredFileSystem::ChangeMode(int fd, mode_t) { return Find(fd) == nullptr ? Failed(EBADF) : 0; }

int StoredFileSystem::Rename(int, const char* from, const char* to) {
  const std::string source = WithoutCurrentFolder(from), target = WithoutCurrentFolder(to);
  if (!IsPlainName(source) || !IsPlainName(target)) return Failed(ENOENT);
  const std::optional<std::string> bytes = Contents(source);
  if (!bytes) return Failed(ENOENT);
  if (builtIn_.count(source) != 0) return Failed(EROFS);
  // Saved under the new name before the old one is erased, so a failed save returns with the
  // source still there.
  if (Store(target, *bytes) != 0) return -1;
  store_.Erase(source);
  // The number goes with the file, as a rename within a folder keeps the inode.
  inodes_[target] = InodeOf(source);
  inodes_.erase(source);
  return 0;
}

int StoredFileSystem::Remove(int, const char* path) {
  const std::string name = WithoutCurrentFolder(path);
  if (!IsPlainName(name) || !Contents(name)) return Failed(ENOENT);
  if (builtIn_.count(name) != 0) return Failed(EROFS);
  store_.Erase(name);
  inodes_.erase(name);
  return 0;
}

// One copy of the program per store is kept by the page itself (the
// browser's Web Locks), before the program starts.
int StoredFileSystem::Lock(int fd) { return Find(fd) == nullptr ? Failed(EBADF) : 0; }

}  // namespace vornak
