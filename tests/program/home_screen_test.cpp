// The home screen and the menu, through the whole program on the simulated PC.
#include <gtest/gtest.h>

#include "support/golden.h"
#include "support/program_run.h"

namespace vornak {
namespace {

using test::ExpectGolden;
using test::RunScript;

class HomeScreen : public ::testing::Test {
 protected:
  test::ScratchDirectory directory_;
};

TEST_F(HomeScreen, ShowsThePanelAndEndsOnX) {
  const test::ProgramRun run = RunScript("until SELECTION:? \nscreen\nstate\ntype x\nkey Enter\n", RealFileSystem());
  EXPECT_EQ(run.status, 0);
  ExpectGolden("home_screen.txt", run.output);
}

TEST_F(HomeScreen, FirstPassScreenshot) {
  // The course strip with its bars, dividers (none for a profile never set
  // up) and the rower at the start, the banners, and the panel.
  const test::ProgramRun run = RunScript("until SELECTION:? \nshot home.png\ntype x\nkey Enter\n", RealFileSystem());
  EXPECT_EQ(run.status, 0);
  test::ExpectGoldenPicture("home_screen.png", "home.png");
}

TEST_F(HomeScreen, CapitalXEndsToo) {
  EXPECT_EQ(RunScript("until SELECTION:? \ntype X\nkey Enter\n", RealFileSystem()).status, 0);
}

TEST_F(HomeScreen, RefusedAnswersWipeTheLineAndAskAgain) {
  const test::ProgramRun run = RunScript(
      "until SELECTION:? \n"
      "type Q\nkey Enter\nscreen\n"
      "type SS\nkey Enter\nscreen\nstate\n"
      "type x\nkey Enter\n",
      RealFileSystem());
  EXPECT_EQ(run.status, 0);
  ExpectGolden("menu_refused.txt", run.output);
}

TEST_F(HomeScreen, AcceptedLettersComeBackToTheTop) {
  // ' s ' is S once the surrounding spaces are dropped: a workout (of no
  // strokes, for a profile never set up), the pulse question, and the panel
  // again.
  const test::ProgramRun run = RunScript(
      "until SELECTION:? \n"
      "type  s \nkey Enter\nuntil # BEATS =? \ntype 30\nkey Enter\nuntil SELECTION:? \n"
      "screen\ntype x\nkey Enter\n",
      RealFileSystem());
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.output.find("    SELECTION:?\n"), std::string::npos) << run.output;
}

TEST_F(HomeScreen, BadEntryAtTheMenuScrollsTheWindow) {
  const test::ProgramRun run = RunScript(
      "until SELECTION:? \n"
      "type a,b\nkey Enter\nscreen\nstate\n"
      "type x\nkey Enter\n",
      RealFileSystem());
  EXPECT_EQ(run.status, 0);
  ExpectGolden("menu_redo.txt", run.output);
}

TEST_F(HomeScreen, BreakAtTheMenuEndsThroughTheReport) {
  const test::ProgramRun run =
      RunScript("until SELECTION:? \ntype se\nkey Ctrl+C\nuntil Hit any key\nscreen\nkey Enter\n", RealFileSystem());
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.output.find("    SELECTION:? se*Break*\nHit any key to return to system\n"), std::string::npos)
      << run.output;
}

TEST_F(HomeScreen, ScriptEndingFirstLeavesTheProgramRunning) {
  const test::ProgramRun run = RunScript("until SELECTION:? \nwait 2.5\n", RealFileSystem());
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.output.find("still running at 5.521"), std::string::npos);
}

TEST_F(HomeScreen, UntilGivesUpAfterTwoHours) {
  const test::ProgramRun run = RunScript("until NOT THERE\n", RealFileSystem());
  EXPECT_EQ(run.status, 3);
  EXPECT_NE(run.output.find("7200"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace vornak
