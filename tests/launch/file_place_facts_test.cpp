/*
 * Builds small folder trees, links and environment settings and checks what is read back from
 * them. InstalledPicturesOf works from an executable's path, and ReadPlaceFacts gathers facts
 * about the current folder, a named folder and two environment variables. The second test changes
 * the process's environment, so EnvironmentChange objects stand before the first setenv and put
 * the old values back.
 */
#include "launch/file_place_facts.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/program_run.h"

namespace vornak {
namespace {

namespace fs = std::filesystem;

TEST(FilePlaceFacts, TheInstalledPicturesLieBesideTheExecutablesFolder) {
  const test::ScratchDirectory directory;
  const fs::path stage = directory.path() / "stage";
  fs::create_directories(stage / "bin");
  EXPECT_EQ(InstalledPicturesOf((stage / "bin/vornak20").string()), "");
  fs::create_directories(stage / "share/vornak20");
  // An empty file is enough, since only its presence counts; opening the stream creates it.
  std::ofstream(stage / "share/vornak20/vornak20.pic").flush();
  EXPECT_EQ(InstalledPicturesOf((stage / "bin/vornak20").string()), (stage / "share/vornak20/vornak20.pic").string());
  // The build folder has its pictures beside the program, not in share/.
  EXPECT_EQ(InstalledPicturesOf((directory.path() / "vornak20").string()), "");
}

// Sets the environment variable for the test's length.
class EnvironmentChange {
 public:
  // Only remembers the present value; the test makes its own setenv calls afterwards. The value is
  // copied because a later setenv may invalidate what getenv returned.
  explicit EnvironmentChange(const char* name) : name_(name) {
    if (const char* value = std::getenv(name)) saved_ = value;
  }
  ~EnvironmentChange() {
    // A variable that was unset is removed again rather than set to an empty value, which is a
    // different state.
    if (saved_) ::setenv(name_, saved_->c_str(), 1);
    if (!saved_) ::unsetenv(name_);
  }
  EnvironmentChange(const EnvironmentChange&) = delete;
  EnvironmentChange& operator=(const EnvironmentChange&) = delete;

 private:
  // The pointer is kept, not the text, so the name must outlive the object, as a literal does.
  const char* name_;
  std::optional<std::string> saved_;
};

TEST(FilePlaceFacts, AreReadFromTheFoldersAndTheEnvironment) {
  // The relative names below lie in this folder: "row" is created by its bare name and later found
  // as directory.path() / "row".
  const test::ScratchDirectory directory;  // holds the pictures
  const EnvironmentChange home("HOME");
  const EnvironmentChange xdg("XDG_DATA_HOME");
  fs::create_directories("row");
  ::setenv("HOME", "/home/anna", 1);
  ::setenv("XDG_DATA_HOME", "", 1);
  PlaceFacts facts = ReadPlaceFacts("row");
  EXPECT_EQ(facts.installedPictures, "");  // the test program is no installed one
  EXPECT_TRUE(facts.hereHasPictures);
  EXPECT_FALSE(facts.hereHasProfile);
  EXPECT_EQ(facts.folder, "row");
  EXPECT_EQ(facts.folderKind, PathKind::kFolder);
  EXPECT_FALSE(facts.folderHasPictures);
  EXPECT_EQ(facts.home, "/home/anna");
  // Set but empty reads as an empty string; unset, further down, reads as nullopt.
  EXPECT_EQ(facts.xdgDataHome, "");

  fs::remove("vornak20.pic");
  // The link's target does not exist, so a check that followed the link would miss it and report
  // no profile.
  fs::create_symlink("gone", "vornak20.dat");  // a dangling link is held, too
  ::unsetenv("HOME");
  ::unsetenv("XDG_DATA_HOME");
  facts = ReadPlaceFacts("none");
  EXPECT_FALSE(facts.hereHasPictures);
  EXPECT_TRUE(facts.hereHasProfile);
  EXPECT_NE(facts.folderKind, PathKind::kFolder);
  EXPECT_EQ(facts.folderKind, PathKind::kMissing);
  EXPECT_EQ(facts.home, std::nullopt);
  EXPECT_EQ(facts.xdgDataHome, std::nullopt);

  // What each path names: a file, a folder, nothing.
  std::ofstream("afile").flush();
  ::setenv("HOME", (directory.path() / "afile").c_str(), 1);
  ::setenv("XDG_DATA_HOME", (directory.path() / "row").c_str(), 1);
  facts = ReadPlaceFacts("afile");
  EXPECT_EQ(facts.folderKind, PathKind::kOther);
  EXPECT_EQ(facts.homeKind, PathKind::kOther);
  EXPECT_EQ(facts.xdgDataHomeKind, PathKind::kFolder);
  ::setenv("HOME", (directory.path() / "nowhere").c_str(), 1);
  // With no folder named, the home is still looked at.
  EXPECT_EQ(ReadPlaceFacts(std::nullopt).homeKind, PathKind::kMissing);
}

}  // namespace
}  // namespace vornak
