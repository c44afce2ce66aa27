/*
 * Decides from a set of facts where the profile and the pictures are, without touching the file
 * system. PlaceFiles tries a given folder first, then the current folder, then the user's data
 * folder from UserDataFolder. A failure comes back as text in the error field, which the caller
 * must check before using the paths, because an empty profileFolder also stands for the current
 * folder.
 */
#include "storage/file_places.h"

#include "storage/rower_image_file.h"

namespace vornak {
namespace {

constexpr const char* kDataFolderName = "vornak20";

bool IsAbsolute(const std::optional<std::string>& path) { return path && !path->empty() && path->front() == '/'; }

std::string NoDataFolder(const std::string& why) {
  return why + ", so there is no folder for the profile; give one with --folder DIR";
}

// The folder of the user's data files, or the reason there is none.
std::optional<std::string> UserDataFolder(const PlaceFacts& facts, std::string& error) {
  // An absolute XDG_DATA_HOME settles the matter: if it names something other than a folder, the
  // search ends with an error and HOME is not tried. An unset, empty or relative one is passed
  // over silently.
  if (IsAbsolute(facts.xdgDataHome)) {
    if (facts.xdgDataHomeKind != PathKind::kOther) return *facts.xdgDataHome;
    error = NoDataFolder("XDG_DATA_HOME (" + *facts.xdgDataHome + ") is not a folder");
    return std::nullopt;
  }
  if (IsAbsolute(facts.home)) {
    if (facts.homeKind == PathKind::kFolder) return InFolder(*facts.home, ".local/share");
    error = NoDataFolder("HOME (" + *facts.home + ") " +
                         (facts.homeKind == PathKind::kMissing ? "does not exist" : "is not a folder"));
    return std::nullopt;
  }
  // An empty HOME is reported as not set; only a non-empty relative one gets the other message.
  error = NoDataFolder(facts.home && !facts.home->empty() ? "HOME (" + *facts.home + ") is not an absolute path"
                                                          : std::string("HOME is not set"));
  return std::nullopt;
}

}  // namespace

std::string InFolder(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

FilePlaces PlaceFiles(const PlaceFacts& facts) {
  FilePlaces places;
  const bool installed = !facts.installedPictures.empty();
  const std::string localPictures = kRowerImageFileName;
  // A given folder must already exist. makeProfileFolder stays false on this path, so a mistyped
  // name is reported, not created.
  if (facts.folder) {
    if (facts.folderKind != PathKind::kFolder) {
      places.error = facts.folderKind == PathKind::kMissing ? "the folder " + *facts.folder + " does not exist"
                                                            : *facts.folder + " is not a folder";
      return places;
    }
    places.profileFolder = *facts.folder;
    if (facts.folderHasPictures) {
      places.picturePath = InFolder(*facts.folder, kRowerImageFileName);
    } else {
      places.picturePath = installed ? facts.installedPictures : localPictures;
    }
    return places;
  }
  // Either file in the current folder is enough to stay there. profileFolder is left empty, which
  // InFolder turns into plain names.
  if (!installed || facts.hereHasPictures || facts.hereHasProfile) {
    places.picturePath = localPictures;
    return places;
  }
  const std::optional<std::string> data = UserDataFolder(facts, places.error);
  if (!data) return places;
  // With HOME at /home/me and no XDG_DATA_HOME this is /home/me/.local/share/vornak20.
  places.profileFolder = InFolder(*data, kDataFolderName);
  places.picturePath = facts.installedPictures;
  places.makeProfileFolder = true;
  return places;
}

}  // namespace vornak
