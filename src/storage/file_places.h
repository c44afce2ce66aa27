// Where the program's files live. The program run from its build folder keeps
// both files in the current folder by their plain names. The installed
// program (its pictures in ../share/vornak20/ beside its bin/) does the same
// in a folder that holds the picture or the profile; started anywhere else it
// keeps the profile in the user's data folder and reads the installed
// pictures, so that it creates nothing where it was started. A folder given
// on the command line overrides both.
//
// The rule is a pure function of what it is told; launch/ gathers the facts
// from the running system.
#pragma once

#include <optional>
#include <string>

namespace vornak {

// The workout log's name, beside the profile: the places put it there, and
// the logbook writes and reads it by this name alone.
inline constexpr const char* kLogbookFileName = "vornak20-logbook.csv";
// Beside it: a heart-rate strap's readings of the logged workouts.
inline constexpr const char* kHeartRateFileName = "vornak20-heart-rate.csv";

// What a path names, links followed.
enum class PathKind : unsigned char { kMissing, kFolder, kOther };

struct PlaceFacts {
  // The installed pictures, found from the executable's place; empty when the
  // program runs from its build folder.
  std::string installedPictures;
  // What the current folder holds.
  bool hereHasPictures = false;
  bool hereHasProfile = false;
  // The folder given with --folder, what it is, and whether it holds the
  // pictures.
  std::optional<std::string> folder;
  PathKind folderKind = PathKind::kMissing;
  bool folderHasPictures = false;
  // The environment, as set (unset: none; set to "": empty), and what the
  // paths there name.
  std::optional<std::string> xdgDataHome;
  PathKind xdgDataHomeKind = PathKind::kFolder;
  std::optional<std::string> home;
  PathKind homeKind = PathKind::kFolder;
};

struct FilePlaces {
  // The folder of the profile and the logbook; empty for the current folder,
  // whose files are then opened by their plain names.
  std::string profileFolder;
  std::string picturePath;
  // The profile folder is the user's data folder: it (and any folder above
  // it that is missing) is made when a file is first created in it.
  bool makeProfileFolder = false;
  // Why no place could be found ("HOME is not set ..."); the rest is then
  // unset.
  std::string error;
};

// XDG_DATA_HOME counts only when it is set, non-empty and absolute (as the
// XDG base directory rules say; it is made when missing, and must be a
// folder); else HOME/.local/share, when HOME is an absolute path of a folder
// that is there (a missing home is never made). A --folder without the pictures takes the installed ones, or
// in a build folder those of the current folder.
FilePlaces PlaceFiles(const PlaceFacts& facts);

// `name` in `folder`: the plain name for the current folder (an empty
// folder), else the two joined by one slash.
std::string InFolder(const std::string& folder, const std::string& name);

}  // namespace vornak
