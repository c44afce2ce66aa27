#include "storage/placed_file_system.h"

#include <cerrno>
#include <utility>

#include "storage/record_file.h"
#include "storage/rower_image_file.h"

namespace vornak {
namespace {

constexpr mode_t kDataFolderMode = 0700;

// Makes `folder` and every missing folder above it through `files`. False,
// with errno set, when one cannot be made. A name on the way that is there
// already but is no folder is left for the open of the folder to refuse
// (ENOTDIR), as it refuses any folder that is not one.
bool MakeFolders(FileSystem& files, const std::string& folder) {
  for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
    const std::string part = folder.substr(0, end);
    if (files.MakeFolder(part.c_str(), kDataFolderMode) != 0 && errno != EEXIST) return false;
    if (end == std::string::npos) return true;
  }
}

bool InProfileFolder(const std::string& name) {
  return name == kRecordFileName || name == kLogbookFileName || name == kHeartRateFileName;
}

}  // namespace

PlacedFileSystem::PlacedFileSystem(FileSystem& files, FilePlaces places) : files_(files), places_(std::move(places)) {}

std::string PlacedFileSystem::PlaceOf(const std::string& path) const {
  if (path == kRowerImageFileName) return places_.picturePath;
  if (InProfileFolder(path)) return InFolder(places_.profileFolder, path);
  return path;
}

int PlacedFileSystem::OpenFolderOf(const char* path, bool making, std::string& name) {
  // Made again should it have gone since, as a missing profile is.
  if (places_.makeProfileFolder && making && InProfileFolder(path) && !MakeFolders(files_, places_.profileFolder)) {
    return -1;
  }
  return files_.OpenFolderOf(PlaceOf(path).c_str(), making, name);
}

int PlacedFileSystem::MakeFolder(const char* path, mode_t mode) { return files_.MakeFolder(path, mode); }

int PlacedFileSystem::OpenAt(int folder, const char* name, int flags, mode_t mode) {
  return files_.OpenAt(folder, name, flags, mode);
}

int PlacedFileSystem::ReadLink(int fd, std::string& target) { return files_.ReadLink(fd, target); }

ssize_t PlacedFileSystem::ReadAt(int fd, void* buffer, std::size_t size, off_t offset) {
  return files_.ReadAt(fd, buffer, size, offset);
}

ssize_t PlacedFileSystem::WriteAt(int fd, const void* buffer, std::size_t size, off_t offset) {
  return files_.WriteAt(fd, buffer, size, offset);
}

ssize_t PlacedFileSystem::Write(int fd, const void* buffer, std::size_t size) { return files_.Write(fd, buffer, size); }

int PlacedFileSystem::Close(int fd) { return files_.Close(fd); }

off_t PlacedFileSystem::NextData(int fd, off_t offset) { return files_.NextData(fd, offset); }

off_t PlacedFileSystem::SizeOf(int fd) { return files_.SizeOf(fd); }

int PlacedFileSystem::Sync(int fd) { return files_.Sync(fd); }

int PlacedFileSystem::Status(int fd, struct stat& status) { return files_.Status(fd, status); }

int PlacedFileSystem::ChangeMode(int fd, mode_t mode) { return files_.ChangeMode(fd, mode); }

int PlacedFileSystem::Rename(int folder, const char* from, const char* to) { return files_.Rename(folder, from, to); }

int PlacedFileSystem::Remove(int folder, const char* name) { return files_.Remove(folder, name); }

int PlacedFileSystem::Lock(int fd) { return files_.Lock(fd); }

}  // namespace vornak
