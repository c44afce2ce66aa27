// The program's files where the file places put them: a file system that
// opens the program's plain file names (the profile, the pictures, the
// logbook) at their places and passes everything else on unchanged, so the
// readers and writers of the files stay as they are.
#pragma once

#include <string>

#include "storage/file_places.h"
#include "storage/file_system.h"

namespace vornak {

class PlacedFileSystem final : public FileSystem {
 public:
  // `files` does the work and must outlive this one.
  PlacedFileSystem(FileSystem& files, FilePlaces places);

  // The folder of the place of a plain file name of the program, else of
  // `path` itself. When the profile folder is to be made, `making` makes it
  // first, and each missing folder above it, through `files` (mode 0700, as
  // the user's data folders are); if that fails, the open fails with the
  // folder's errno.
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

  // The place `path` is opened at.
  std::string PlaceOf(const std::string& path) const;

 private:
  FileSystem& files_;
  FilePlaces places_;
};

}  // namespace vornak
