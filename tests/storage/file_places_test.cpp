/*
 * Checks how PlaceFiles decides where the profile and the pictures belong. It is given its
 * circumstances in a PlaceFacts, so the cases need no real folders or environment variables. Facts
 * builds the common input, and WithKinds and WithFolder take one by value and return it changed,
 * so the calls nest. The table at the end pairs each input with the expected answer, and a single
 * parameterised test compares the two field by field.
 */
#include "storage/file_places.h"

#include <gtest/gtest.h>

namespace vornak {
namespace {

constexpr const char* kInstalled = "/opt/rowing/share/vornak20/vornak20.pic";

// A row that expects an error also expects both paths empty and no folder to make, so a refusal
// never comes with a half-filled answer. Rows that succeed leave the error at its empty default.
struct PlaceCase {
  const char* name;
  PlaceFacts facts;
  const char* profileFolder;  // "" for the current folder
  const char* picturePath;
  bool makeProfileFolder;
  const char* error = "";
};

// Sets what stands at the two paths, apart from the path strings themselves, so a row can have a
// well-formed HOME whose folder is missing or is a file.
PlaceFacts WithKinds(PlaceFacts facts, PathKind xdgDataHome, PathKind home) {
  facts.xdgDataHomeKind = xdgDataHome;
  facts.homeKind = home;
  return facts;
}

// An absent optional stands for a variable that is not set, and an empty string for one set to
// nothing; the rows cover both. HOME defaults to a usable path, so a row names it only when it
// matters.
PlaceFacts Facts(bool installed, bool hereHasPictures, bool hereHasProfile,
                 std::optional<std::string> xdgDataHome = std::nullopt,
                 std::optional<std::string> home = "/home/anna") {
  PlaceFacts facts;
  // Leaving installedPictures unset is what makes a row a built program instead of an installed
  // one.
  if (installed) facts.installedPictures = kInstalled;
  facts.hereHasPictures = hereHasPictures;
  facts.hereHasProfile = hereHasProfile;
  facts.xdgDataHome = std::move(xdgDataHome);
  facts.home = std::move(home);
  return facts;
}

// The last argument counts only when the folder does not exist as a folder: kMissing leads to the
// "does not exist" message, kOther to "is not a folder".
PlaceFacts WithFolder(PlaceFacts facts, std::string folder, bool exists, bool hasPictures,
                      PathKind otherwise = PathKind::kMissing) {
  facts.folder = std::move(folder);
  facts.folderKind = exists ? PathKind::kFolder : otherwise;
  facts.folderHasPictures = hasPictures;
  return facts;
}

class FilePlacesRule : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(FilePlacesRule, PlacesTheFiles) {
  const PlaceCase& c = GetParam();
  const FilePlaces places = PlaceFiles(c.facts);
  // An empty error means success. EXPECT instead of ASSERT lets a failing row report every field
  // that differs.
  EXPECT_EQ(places.error, c.error);
  EXPECT_EQ(places.profileFolder, c.profileFolder);
  EXPECT_EQ(places.picturePath, c.picturePath);
  EXPECT_EQ(places.makeProfileFolder, c.makeProfileFolder);
}

// The data folder under the default HOME, expected when XDG_DATA_HOME is unset, empty or relative.
constexpr const char* kData = "/home/anna/.local/share/vornak20";
constexpr const char* kNoHome = "HOME is not set, so there is no folder for the profile; give one with --folder DIR";

// The rows fix an order: a given folder first, then, for an installed program, a current folder
// holding either file, then an absolute XDG_DATA_HOME, then HOME. HOME is judged only when it is
// reached: in XdgDataHomeMissing both folders are missing, yet the profile goes to
// /data/anna/vornak20, with makeProfileFolder true. The pictures are chosen separately, so a given
// folder without them still takes the profile while the pictures come from their usual place. The
// closing lambda turns each row's name into a test name, so names must be unique and free of
// spaces and dashes.
INSTANTIATE_TEST_SUITE_P(
    FilePlaces, FilePlacesRule,
    ::testing::Values(
        // Built, not installed: the current folder, always, by plain names.
        PlaceCase{"BuiltWithPictures", Facts(false, true, false), "", "vornak20.pic", false},
        PlaceCase{"BuiltWithNeither", Facts(false, false, false), "", "vornak20.pic", false},
        PlaceCase{"BuiltWithoutHome", Facts(false, false, false, std::nullopt, std::nullopt), "", "vornak20.pic",
                  false},
        // Installed, in a folder that holds the program's files.
        PlaceCase{"InstalledHereThePictures", Facts(true, true, false), "", "vornak20.pic", false},
        PlaceCase{"InstalledHereTheProfile", Facts(true, false, true), "", "vornak20.pic", false},
        PlaceCase{"InstalledHereBoth", Facts(true, true, true), "", "vornak20.pic", false},
        // Installed, anywhere else: the user's data folder.
        PlaceCase{"InstalledElsewhere", Facts(true, false, false), kData, kInstalled, true},
        PlaceCase{"XdgDataHome", Facts(true, false, false, "/data/anna"), "/data/anna/vornak20", kInstalled, true},
        PlaceCase{"XdgDataHomeWithASlash", Facts(true, false, false, "/data/anna/"), "/data/anna/vornak20", kInstalled,
                  true},
        PlaceCase{"XdgDataHomeEmpty", Facts(true, false, false, ""), kData, kInstalled, true},
        PlaceCase{"XdgDataHomeRelative", Facts(true, false, false, "data"), kData, kInstalled, true},
        PlaceCase{"XdgDataHomeWithoutHome", Facts(true, false, false, "/data/anna", std::nullopt),
                  "/data/anna/vornak20", kInstalled, true},
        PlaceCase{"HomeIsTheRoot", Facts(true, false, false, std::nullopt, "/"), "/.local/share/vornak20", kInstalled,
                  true},
        PlaceCase{"NoHome", Facts(true, false, false, std::nullopt, std::nullopt), "", "", false, kNoHome},
        PlaceCase{"EmptyHome", Facts(true, false, false, "", ""), "", "", false, kNoHome},
        PlaceCase{"RelativeHomeAndXdg", Facts(true, false, false, "x", "anna"), "", "", false,
                  "HOME (anna) is not an absolute path, so there is no folder for the profile; give one with "
                  "--folder DIR"},
        // --folder overrides the rule, and needs no HOME.
        PlaceCase{"FolderWithPictures", WithFolder(Facts(true, true, true), "/srv/row", true, true), "/srv/row",
                  "/srv/row/vornak20.pic", false},
        PlaceCase{"FolderWithoutPictures", WithFolder(Facts(true, true, false), "/srv/row", true, false), "/srv/row",
                  kInstalled, false},
        PlaceCase{"FolderRelative", WithFolder(Facts(true, false, false), "row", true, true), "row", "row/vornak20.pic",
                  false},
        PlaceCase{"FolderWithoutHome",
                  WithFolder(Facts(true, false, false, std::nullopt, std::nullopt), "/srv/row", true, false),
                  "/srv/row", kInstalled, false},
        PlaceCase{"BuiltFolderWithoutPictures", WithFolder(Facts(false, true, false), "/srv/row", true, false),
                  "/srv/row", "vornak20.pic", false},
        PlaceCase{"FolderMissing", WithFolder(Facts(true, false, false), "/srv/none", false, false), "", "", false,
                  "the folder /srv/none does not exist"},
        PlaceCase{"FolderIsAFile",
                  WithFolder(Facts(true, false, false), "/srv/row.txt", false, false, PathKind::kOther), "", "",
                  false, "/srv/row.txt is not a folder"},
        // A home that is not there is never made; a data home is, as the
        // XDG rules say; neither may be a file.
        PlaceCase{"HomeMissing", WithKinds(Facts(true, false, false), PathKind::kFolder, PathKind::kMissing), "", "",
                  false,
                  "HOME (/home/anna) does not exist, so there is no folder for the profile; give one with --folder "
                  "DIR"},
        PlaceCase{"HomeIsAFile", WithKinds(Facts(true, false, false), PathKind::kFolder, PathKind::kOther), "", "",
                  false,
                  "HOME (/home/anna) is not a folder, so there is no folder for the profile; give one with --folder "
                  "DIR"},
        PlaceCase{"XdgDataHomeMissing",
                  WithKinds(Facts(true, false, false, "/data/anna"), PathKind::kMissing, PathKind::kMissing),
                  "/data/anna/vornak20", kInstalled, true},
        PlaceCase{"XdgDataHomeIsAFile",
                  WithKinds(Facts(true, false, false, "/data/anna"), PathKind::kOther, PathKind::kFolder), "", "",
                  false,
                  "XDG_DATA_HOME (/data/anna) is not a folder, so there is no folder for the profile; give one with "
                  "--folder DIR"},
        PlaceCase{"BuiltWithHomeMissing", WithKinds(Facts(false, false, false), PathKind::kFolder, PathKind::kMissing),
                  "", "vornak20.pic", false}),
    [](const ::testing::TestParamInfo<PlaceCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace vornak
