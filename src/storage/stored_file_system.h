// The program's files kept as whole byte strings in a store of named values
// (the browser's localStorage on the web page), behind the same seam as the
// operating system's files, so the readers and writers of the files stay as
// they are. One folder, the current one, holds every file; a name with a
// slash names nothing. Every write goes to the store at once, so a write
// the store refuses (no room, a private window) fails that very write, with
// ENOSPC, and the file keeps what it held before.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "storage/file_system.h"

namespace vornak {

// Named byte strings that survive the program.
class FileStore {
 public:
  virtual ~FileStore() = default;
  // The bytes stored under `name`, or nothing when there are none.
  virtual std::optional<std::string> Load(const std::string& name) = 0;
  // Stores `bytes` under `name` in place of what was there: false when the
  // store refused it, which then holds what it held.
  virtual bool Save(const std::string& name, const std::string& bytes) = 0;
  virtual void Erase(const std::string& name) = 0;
};

class StoredFileSystem final : public FileSystem {
 public:
  // `store` must outlive this one. `builtIn`: read-only files that come with
  // the program (the pictures), not kept in the store.
  StoredFileSystem(FileStore& store, std::map<std::string, std::string> builtIn);

  int OpenFolderOf(const char* path, bool making, std::string& name) override;
  int MakeFolder(const char* path, mode_t mode) override;
  int OpenAt(int folder, const char* name, int flags, mode_t mode) override;
  int ReadLink(int fd, std::string& target) override;
  ssize_t ReadAt(int fd, void* buffer, std::size_t size, off_t offset) override;
  ssize_t WriteAt(int fd, const void* buffer, std::size_t size, off_t offset) override;
  ssize_t Write(int fd, const void* buffer, std::size_t size) override;
  int Close(int fd) override;
  off_t NextData(int fd, off_t offset) override;
  off_t SizeOf(int fd) override;
  int Sync(int fd) override;
  int Status(int fd, struct stat& status) override;
  int ChangeMode(int fd, mode_t mode) override;
  int Rename(int folder, const char* from, const char* to) override;
  int Remove(int folder, const char* name) override;
  int Lock(int fd) override;

 private:
  struct OpenFile {
    std::string name;  // empty: the folder
    int flags = 0;
  };
  OpenFile* Find(int fd);
  // The file's bytes now, from the store or the built-in files.
  std::optional<std::string> Contents(const std::string& name);
  // Replaces the file's bytes in the store: 0, or -1 with errno.
  int Store(const std::string& name, const std::string& bytes);
  ino_t InodeOf(const std::string& name);

  FileStore& store_;
  std::map<std::string, std::string> builtIn_;
  std::map<int, OpenFile> open_;
  std::map<std::string, ino_t> inodes_;
  int nextFd_ = 3;
};

}  // namespace vornak
