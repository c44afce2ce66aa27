// The program's files kept in a store of named values, as the web page keeps
// them in the browser: the same bytes as the native files, and a refused
// write that fails at that write and loses nothing.
#include "storage/stored_file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>

#include "logbook/log_file.h"
#include "storage/file_system.h"
#include "storage/record_file.h"
#include "support/fatal_end.h"
#include "support/program_run.h"

namespace vornak {
namespace {

// Keeps each named value in a map that the tests read directly. Load answers nullopt for an
// unknown name, which differs from an empty value. With `refuse` set, Save returns false before
// touching the map, so the old value survives.
class MapStore final : public FileStore {
 public:
  std::optional<std::string> Load(const std::string& name) override {
    const auto value = values.find(name);
    if (value == values.end()) return std::nullopt;
    return value->second;
  }
  bool Save(const std::string& name, const std::string& bytes) override {
    if (refuse) return false;
    values[name] = bytes;
    return true;
  }
  void Erase(const std::string& name) override { values.erase(name); }

  std::map<std::string, std::string> values;
  bool refuse = false;
};

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string FileBytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TrainerRecord Sample() {
  TrainerRecord record;
  record.name = "Anna Berg";
  record.age = 42;
  record.startDate = "07-15-1990";
  record.lastDate = "07-16-1990";
  record.level = 3;
  record.rate = 15;
  record.tension = 4;
  record.pulse.rates = {120, 132};
  return record;
}

LogEntry SampleEntry(int second) {
  LogEntry entry;
  entry.start = LocalDateTime{1990, 7, 15, 9, 0, second, 0};
  entry.name = "Anna Berg";
  entry.age = 42;
  entry.level = 1;
  entry.rate = 15;
  entry.repetitions = 5;
  entry.workMinutes = 1.5f;
  entry.restMinutes = 1;
  entry.beats15 = 30;
  entry.pulseBpm = 120;
  return entry;
}

class StoredFiles : public ::testing::Test {
 protected:
  test::ScratchDirectory directory_;
  // Has to stay declared before files_, which is constructed from it: members are initialized in
  // declaration order.
  MapStore store_;
  StoredFileSystem files_{store_, {{"vornak20.pic", "1\r\n2\r\n"}}};
};

TEST_F(StoredFiles, TheProfileIsTheNativeFilesBytes) {
  SaveRecord(Sample(), RealFileSystem());
  SaveRecord(Sample(), files_);
  // Checked first because operator[] on the map would insert an empty value for a missing name.
  ASSERT_EQ(store_.values.count(kRecordFileName), 1u);
  EXPECT_EQ(store_.values[kRecordFileName], FileBytes(kRecordFileName));
  EXPECT_EQ(store_.values[kRecordFileName].size(), 54u);
  TrainerRecord loaded;
  LoadRecord(loaded, files_);
  // Only the nine characters of the name are compared, so any padding after them in the loaded
  // field does not matter.
  EXPECT_EQ(loaded.name.substr(0, 9), "Anna Berg");
  EXPECT_EQ(loaded.level, 3);
}

TEST_F(StoredFiles, AMissingProfileIsCreatedEmpty) {
  TrainerRecord loaded;
  LoadRecord(loaded, files_);
  // The load itself puts the missing profile into the store; no SaveRecord comes before it.
  EXPECT_EQ(store_.values.count(kRecordFileName), 1u);
  EXPECT_EQ(loaded.age, 0);
}

TEST_F(StoredFiles, ARefusedSaveIsTheFileErrorAndKeepsTheSavedProfile) {
  SaveRecord(Sample(), files_);
  const std::string saved = store_.values[kRecordFileName];
  // Set only after the first save, so that there is a profile to lose; level 9 instead of 3 makes
  // the refused record differ from the saved one.
  store_.refuse = true;
  TrainerRecord changed = Sample();
  changed.level = 9;
  EXPECT_EQ(test::FailureOf([&] { SaveRecord(changed, files_); }), "Disk full");
  EXPECT_EQ(store_.values[kRecordFileName], saved);
}

TEST_F(StoredFiles, TheLogIsAppendedAsTheNativeOne) {
  for (const int second : {10, 20}) {
    ASSERT_EQ(AppendToLog(SampleEntry(second), RealFileSystem()), "");
    ASSERT_EQ(AppendToLog(SampleEntry(second), files_), "");
  }
  EXPECT_EQ(store_.values["vornak20-logbook.csv"], FileBytes("vornak20-logbook.csv"));
  EXPECT_EQ(ReadLog(files_).entries.size(), 2u);
}

TEST_F(StoredFiles, ARefusedAppendSaysSoAndKeepsTheLinesBefore) {
  ASSERT_EQ(AppendToLog(SampleEntry(10), files_), "");
  const std::string before = store_.values["vornak20-logbook.csv"];
  store_.refuse = true;
  // AppendToLog returns its error as text, empty on success, whereas a failed SaveRecord ends the
  // program.
  EXPECT_NE(AppendToLog(SampleEntry(20), files_), "");
  EXPECT_EQ(store_.values["vornak20-logbook.csv"], before);
}

TEST_F(StoredFiles, BuiltInFilesReadButNeverChange) {
  std::string name;
  // Sets `name` to what the later calls use together with the returned folder descriptor, which
  // stays open until the end of the test.
  const int folder = files_.OpenFolderOf("vornak20.pic", false, name);
  ASSERT_GE(folder, 0);
  const int fd = files_.OpenAt(folder, name.c_str(), O_RDONLY, 0);
  ASSERT_GE(fd, 0);
  char bytes[16] = {};
  // The built-in content is two digits and two CR LF pairs, 6 bytes, so the request for 16 comes
  // back short.
  EXPECT_EQ(files_.ReadAt(fd, bytes, sizeof bytes, 0), 6);
  EXPECT_EQ(files_.Close(fd), 0);
  EXPECT_EQ(files_.OpenAt(folder, name.c_str(), O_RDWR, 0), -1);
  // Compared before the next call on files_, which could overwrite errno.
  EXPECT_EQ(errno, EROFS);
  EXPECT_EQ(files_.Remove(folder, name.c_str()), -1);
  EXPECT_EQ(store_.values.count("vornak20.pic"), 0u);
  EXPECT_EQ(files_.OpenFolderOf("sub/vornak20.dat", false, name), -1);
  files_.Close(folder);
}

}  // namespace
}  // namespace vornak
