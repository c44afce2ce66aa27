#include "storage/file_places.h"

#include "storage/rower_image_file.h"

namespace vornak {
namespace {

constexpr const char* kDataFolderName = "vornak20";

bool IsAbsolute(const std::optional<std::string>& path) { return path && !path->empty() && path->front() == '/'; }

// The folder of the user's data files, or the reason there is none.
std::optional<std::string> UserDataFolder(const PlaceFacts& facts, std::string& error) {
  if (IsAbsolute(facts.xdgDataHome)) return *facts.xdgDataHome;
  if (IsAbsolute(facts.home)) return InFolder(*facts.home, ".local/share");
  error = facts.home && !facts.home->empty() ? "HOME (" + *facts.home + ") is not an absolute path"
                                             : std::string("HOME is not set");
  error += ", so there is no folder for the profile; give one with --folder DIR";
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
  if (facts.folder) {
    if (!facts.folderExists) {
      places.error = "the folder " + *facts.folder + " does not exist";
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
  if (!installed || facts.hereHasPictures || facts.hereHasProfile) {
    places.picturePath = localPictures;
    return places;
  }
  const std::optional<std::string> data = UserDataFolder(facts, places.error);
  if (!data) return places;
  places.profileFolder = InFolder(*data, kDataFolderName);
  places.picturePath = facts.installedPictures;
  places.makeProfileFolder = true;
  return places;
}

}  // namespace vornak
