// The program's files at their places, through the whole program on the
// simulated host: an installed program started in an empty folder.
#include "storage/placed_file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/program_end.h"
#include "storage/record_file.h"
#include "support/fake_file_system.h"
#include "support/fatal_end.h"
#include "support/program_run.h"

namespace vornak {
namespace {

namespace fs = std::filesystem;

// A run of the program in `start/`, an empty folder, with its pictures
// installed in `usr/share/vornak20/` and an empty home folder `home/`.
class PlacedFiles : public ::testing::Test {
 protected:
  PlacedFiles() {
    const fs::path root = directory_.path();
    fs::create_directories(root / "usr/share/vornak20");
    fs::rename(root / kRowerImageFile, root / "usr/share/vornak20" / kRowerImageFile);
    fs::create_directories(root / "home");
    fs::create_directories(root / "start");
    fs::current_path(root / "start");
    facts_.installedPictures = (root / "usr/share/vornak20" / kRowerImageFile).string();
    facts_.home = (root / "home").string();
  }

  static constexpr const char* kRowerImageFile = "vornak20.pic";
  test::ScratchDirectory directory_;
  PlaceFacts facts_;
};

// C, declined: the pass still saves the profile.
const char* const kOnePass =
    "until SELECTION:? \ntype c\nkey Enter\n"
    "until Proceed ? \ntype n\nkey Enter\n"
    "until SELECTION:? \ntype x\nkey Enter\n";

TEST_F(PlacedFiles, TheInstalledProgramKeepsItsProfileInTheDataFolder) {
  PlacedFileSystem files(RealFileSystem(), PlaceFiles(facts_));
  EXPECT_EQ(test::RunScript(kOnePass, files).status, 0);
  const fs::path data = directory_.path() / "home/.local/share/vornak20";
  ASSERT_TRUE(fs::exists(data / kRecordFileName));
  EXPECT_EQ(fs::file_size(data / kRecordFileName), 54u);
  // Made private, as the user's data folders are; the folders above it too.
  for (const fs::path& folder : {data, data.parent_path(), data.parent_path().parent_path()}) {
    struct stat made {};
    ASSERT_EQ(::stat(folder.c_str(), &made), 0);
    EXPECT_EQ(made.st_mode & 0777, 0700u) << folder;
  }
  EXPECT_TRUE(fs::is_empty(directory_.path() / "start"));
}

// The workout log goes beside the profile; the second workout's line is
// appended after the first, which takes the log's size through the places.
TEST_F(PlacedFiles, TheInstalledProgramLogsBesideItsProfile) {
  PlacedFileSystem files(RealFileSystem(), PlaceFiles(facts_));
  const char* const kWorkouts =
      "until SELECTION:? \ntype c\nkey Enter\nuntil Proceed ? \ntype y\nkey Enter\n"
      "until NAME: ? \ntype Ann\nkey Enter\nuntil AGE: ? \ntype 30\nkey Enter\n"
      "until SELECTION:? \ntype e\nkey Enter\nuntil NEW NAME: \nkey Enter\nuntil NEW AGE: \nkey Enter\n"
      "until NEW TENSION: \nkey Enter\nuntil NEW RATE: \nkey Enter\nuntil NEW LEVEL: \ntype 10\nkey Enter\n";
  std::string script = kWorkouts;
  for (int i = 0; i < 2; ++i)
    script += "until SELECTION:? \ntype s\nkey Enter\nuntil # BEATS =? \ntype 38\nkey Enter\n";
  script += "until SELECTION:? \ntype x\nkey Enter\n";
  ASSERT_EQ(test::RunScript(script, files).status, 0);
  std::ifstream log(directory_.path() / "home/.local/share/vornak20/vornak20-logbook.csv");
  std::string line;
  int lines = 0;
  while (std::getline(log, line)) ++lines;
  EXPECT_EQ(lines, 3) << "a header and two workouts";
  EXPECT_TRUE(fs::is_empty(directory_.path() / "start"));
}

TEST_F(PlacedFiles, AFolderWithTheProfileKeepsIt) {
  std::ofstream(kRecordFileName).flush();
  facts_.hereHasProfile = true;
  PlacedFileSystem files(RealFileSystem(), PlaceFiles(facts_));
  // The current folder's rule: without the pictures the start fails.
  const test::ProgramRun run = test::RunScript("until Hit any key\nscreen\nkey Enter\n", files);
  EXPECT_NE(run.output.find("File not found"), std::string::npos) << run.output;
  EXPECT_TRUE(fs::is_empty(directory_.path() / "home"));
}

TEST_F(PlacedFiles, AFolderThatCannotBeMadeIsTheProfilesAccessError) {
  // A file where the data folder would go.
  fs::create_directories(directory_.path() / "home/.local");
  std::ofstream(directory_.path() / "home/.local/share").flush();
  PlacedFileSystem files(RealFileSystem(), PlaceFiles(facts_));
  TrainerRecord record;
  EXPECT_EQ(test::FailureOf([&] { LoadRecord(record, files); }), message::kPathFileAccessError);
  EXPECT_TRUE(fs::is_empty(directory_.path() / "start"));
}

// The data folder is made through the file system, so a system that refuses
// it is told as for the profile itself, by the refusal's own message, and
// nothing is made: neither the folder, nor anything in the starting folder.
TEST_F(PlacedFiles, AFolderTheSystemRefusesToMakeIsToldByTheRefusal) {
  struct Case {
    int error;
    std::string_view message;
  };
  for (const Case c : {Case{EACCES, message::kPathFileAccessError}, Case{EROFS, message::kPermissionDenied},
                       Case{EDQUOT, message::kTooManyFiles}}) {
    SCOPED_TRACE(c.error);
    test::FakeFileSystem refusing;
    std::vector<std::string> refused;
    refusing.refuseMakeFolder = [&](const char* path) {
      if (fs::exists(path)) return 0;  // the system tells EEXIST first
      refused.emplace_back(path);
      return c.error;
    };
    PlacedFileSystem files(refusing, PlaceFiles(facts_));
    TrainerRecord record;
    EXPECT_EQ(test::FailureOf([&] { LoadRecord(record, files); }), c.message);
    EXPECT_EQ(refused, std::vector<std::string>{(directory_.path() / "home/.local").string()})
        << "the first folder that is missing, and no other after its refusal";
    EXPECT_TRUE(fs::is_empty(directory_.path() / "home"));
    EXPECT_TRUE(fs::is_empty(directory_.path() / "start"));
  }
}

TEST_F(PlacedFiles, OnlyTheProgramsNamesAreMoved) {
  PlacedFileSystem files(RealFileSystem(), PlaceFiles(facts_));
  const std::string data = (directory_.path() / "home/.local/share/vornak20").string();
  EXPECT_EQ(files.PlaceOf("vornak20.dat"), data + "/vornak20.dat");
  EXPECT_EQ(files.PlaceOf("vornak20-logbook.csv"), data + "/vornak20-logbook.csv");
  EXPECT_EQ(files.PlaceOf("vornak20.pic"), facts_.installedPictures);
  EXPECT_EQ(files.PlaceOf("other.txt"), "other.txt");
  EXPECT_EQ(files.PlaceOf("./vornak20.dat"), "./vornak20.dat");
  // Reading creates nothing, not even the data folder.
  std::string name;
  EXPECT_LT(files.OpenFolderOf("vornak20.dat", false, name), 0);
  EXPECT_FALSE(fs::exists(data));
}

}  // namespace
}  // namespace vornak
