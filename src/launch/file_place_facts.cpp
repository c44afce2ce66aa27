/*
 * Collects what the system says about the program's places into a PlaceFacts and chooses no place
 * itself. ReadPlaceFacts asks the executable's link, the current folder, the given folder and the
 * environment in turn. The file checks use error codes, so a failed lookup leaves a fact empty or
 * missing instead of throwing.
 */
#include "launch/file_place_facts.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "storage/record_file.h"
#include "storage/rower_image_file.h"

namespace vornak {
namespace {

namespace fs = std::filesystem;

// Any entry of that name counts, a dangling link too: the program would
// open it there.
bool Holds(const fs::path& folder, const char* name) {
  std::error_code error;
  return fs::exists(fs::symlink_status(folder / name, error));
}

PathKind KindOf(const std::optional<std::string>& path) {
  // An unset variable and one set to nothing count alike as missing.
  if (!path || path->empty()) return PathKind::kMissing;
  std::error_code error;
  // Unlike in Holds, links are followed: a link to a folder is a folder, a dangling one is
  // missing.
  const fs::file_status status = fs::status(*path, error);
  if (fs::is_directory(status)) return PathKind::kFolder;
  return fs::exists(status) ? PathKind::kOther : PathKind::kMissing;
}

std::optional<std::string> Environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

}  // namespace

std::string InstalledPicturesOf(const std::string& executable) {
  // The executable /opt/x/bin/vornak20 leads to /opt/x/bin/../share/vornak20, which is returned
  // without the "bin/.." step.
  const fs::path pictures = fs::path(executable).parent_path() / ".." / "share" / "vornak20" / kRowerImageFileName;
  std::error_code error;
  if (!fs::is_regular_file(pictures, error)) return {};
  return pictures.lexically_normal().string();
}

PlaceFacts ReadPlaceFacts(const std::optional<std::string>& folder) {
  PlaceFacts facts;
  std::error_code error;
  // The executable itself, links followed, so that a link to it in another
  // bin/ still finds its own pictures.
  const fs::path executable = fs::read_symlink("/proc/self/exe", error);
  // If the link cannot be read, installedPictures keeps its initial value.
  if (!error) facts.installedPictures = InstalledPicturesOf(executable.string());
  facts.hereHasPictures = Holds(".", kRowerImageFileName);
  facts.hereHasProfile = Holds(".", kRecordFileName);
  if (folder) {
    facts.folder = folder;
    facts.folderKind = KindOf(folder);
    facts.folderHasPictures = facts.folderKind == PathKind::kFolder && Holds(*folder, kRowerImageFileName);
  }
  facts.xdgDataHome = Environment("XDG_DATA_HOME");
  facts.xdgDataHomeKind = KindOf(facts.xdgDataHome);
  facts.home = Environment("HOME");
  facts.homeKind = KindOf(facts.home);
  return facts;
}

}  // namespace vornak
