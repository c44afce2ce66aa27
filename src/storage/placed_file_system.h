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

  // Opens the place of a plain file name of the program, else `path` itself.
  // When the profile folder is to be made, an open that may create a file in
  // it makes the folder first (mode 0700, as the user's data folders are);
  // if that fails, the open fails with the folder's errno.
  int Open(const char* path, int flags, mode_t mode) override;
  ssize_t ReadAt(int fd, void* buffer, std::size_t size, off_t offset) override;
  ssize_t WriteAt(int fd, const void* buffer, std::size_t size, off_t offset) override;
  int Close(int fd) override;
  off_t SizeOf(int fd) override;
  int Truncate(int fd, off_t length) override;
  int Sync(int fd) override;
  int Status(int fd, struct stat& status) override;
  // The names are looked at where they are opened.
  int LinkStatus(const char* path, struct stat& status) override;
  int PathStatus(const char* path, struct stat& status) override;

  // The place `path` is opened at.
  std::string PlaceOf(const std::string& path) const;

 private:
  FileSystem& files_;
  FilePlaces places_;
};

}  // namespace vornak
