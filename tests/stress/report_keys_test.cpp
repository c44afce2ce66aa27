// The fatal report and the break end wait for a key pressed after they
// appear: keys typed before are thrown away, however many there are, so that
// the message stays on the screen until the user has seen it.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/fatal_end.h"
#include "support/program_run.h"
#include "support/screen_reading.h"

namespace vornak {
namespace {

using test::ExpectFatalEnd;
using test::kAwaitReport;

class ReportKeys : public ::testing::Test {
 protected:
  test::ScratchDirectory directory_;
};

// The first key typed cuts the title short; the picture file is missing.
TEST_F(ReportKeys, KeysTypedBeforeTheReportDoNotEndIt) {
  std::filesystem::remove("vornak20.pic");
  for (const char* typed : {"type a\n", "type abc\nkey Enter\n"}) {
    SCOPED_TRACE(typed);
    ExpectFatalEnd(test::RunScript(typed + kAwaitReport, RealFileSystem()), "File not found");
  }
}

TEST_F(ReportKeys, KeysTypedWithTheBreakDoNotEndIt) {
  const test::ProgramRun run =
      test::RunScript("until SELECTION:? \ntype s\nkey Ctrl+C\ntype x\nkey Enter\n" + kAwaitReport, RealFileSystem());
  EXPECT_EQ(run.status, 0);
  const std::vector<test::ScreenDump> screens = test::ReadScreens(run.output);
  ASSERT_EQ(screens.size(), 2u) << "the break end ended on a key typed before it:\n" << run.output;
  EXPECT_NE(screens[1].Text().find("SELECTION:? s*Break*\nHit any key to return to system\n"), std::string::npos)
      << screens[1].Text();
}

}  // namespace
}  // namespace vornak
