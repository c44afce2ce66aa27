// Where the logbook's chart picture may go: never onto the program's own
// files, and never half written.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "logbook/log_file.h"
#include "logbook/logbook_commands.h"
#include "storage/file_places.h"
#include "storage/record_file.h"
#include "support/fake_file_system.h"
#include "support/pc_fixture.h"
#include "support/profile_files.h"
#include "support/program_run.h"

namespace vornak {
namespace {

using Bytes = std::vector<std::uint8_t>;

class ChartTarget : public ::testing::Test {
 protected:
  void SetUp() override {
    LogEntry entry;
    entry.name = "Anna";
    entry.level = 1;
    entry.levelAfter = 1;
    entry.pulseBpm = 140;
    // An empty string is success. A fatal failure here keeps the test body from running without
    // its log.
    ASSERT_EQ(AppendToLog(entry, RealFileSystem()), "");
    options_.font = &test::RealGraphicsFont();
  }
  int Show(const std::string& path, FileSystem& files) {
    options_.pngPath = path;
    // Cleared so that a check sees only this call's message; out_ is not cleared and gathers the
    // output of all calls.
    err_.str("");
    return ShowLogbook(options_, files, out_, err_);
  }

  test::ScratchDirectory directory_;
  LogbookViewOptions options_;
  std::ostringstream out_, err_;
};

TEST_F(ChartTarget, TheLogTheProfileAndThePicturesAreNeverOverwritten) {
  // SetUp has already written the log; the record file is made here, so that its bytes can be
  // compared before and after.
  test::WriteFileBytes(kRecordFileName, Bytes(54, 7));
  for (const char* path : {kLogbookFileName, kRecordFileName, "vornak20.pic"}) {
    SCOPED_TRACE(path);
    const Bytes before = test::FileBytes(path);
    EXPECT_EQ(Show(path, RealFileSystem()), 1);
    EXPECT_NE(err_.str().find("is one of the program's own files"), std::string::npos) << err_.str();
    EXPECT_EQ(test::FileBytes(path), before);
  }
}

// An existing picture on a disk that is full stays the picture it was.
TEST_F(ChartTarget, AFullDiskLeavesTheOldPicture) {
  // Written through the real file system first, so that there is an old picture to keep; the
  // second call goes through the fake.
  ASSERT_EQ(Show("chart.png", RealFileSystem()), 0) << err_.str();
  const Bytes before = test::FileBytes("chart.png");
  test::FakeFileSystem files;
  files.faultyFile = "";
  // Too little for the picture: the write runs out of space, which the message below gives as its
  // cause.
  files.diskSpace = 100;
  EXPECT_EQ(Show("chart.png", files), 1);
  EXPECT_EQ(err_.str(), "vornak20: cannot write chart.png (No space left on device); it is left as it was\n");
  EXPECT_EQ(test::FileBytes("chart.png"), before);
}

}  // namespace
}  // namespace vornak
