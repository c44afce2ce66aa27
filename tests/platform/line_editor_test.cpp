/*
 * Runs EditLine on scripted or already waiting keys and checks the line it returns and the traces
 * it leaves: screen rows, bells, cursor and key buffer. The fixture is set up first; EditLine then
 * takes keys until Enter gives the line or a break ends the program, and the checks read the state
 * left in that same fixture. The table cases share one test body, and the cases with other setups
 * or checks stand alone.
 */
#include "platform/console/line_editor.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/console/text_console.h"
#include "platform/program_end.h"
#include "support/fatal_end.h"
#include "support/pc_fixture.h"

namespace vornak {
namespace {

using test::PcFixture;

struct EditCase {
  const char* name;
  const char* keys;  // script lines; Enter is added
  const char* line;  // what EditLine returns
};

class EditKeys : public ::testing::TestWithParam<EditCase> {};

TEST_P(EditKeys, GiveTheLineAndShowIt) {
  const EditCase& c = GetParam();
  // Enter gets a script line of its own; without it EditLine would have no key to finish on.
  PcFixture fixture(std::string(c.keys) + "\nkey Enter\n");
  EXPECT_EQ(EditLine(fixture.pc()), c.line);
  // The screen shows exactly the line: shortened lines leave no trail.
  const std::string line(c.line);
  // Where char is signed, codes from 0x80 up are negative, so the HighCodesAreTaken line is
  // checked by its return value alone.
  const bool ascii = std::all_of(line.begin(), line.end(), [](char k) { return k > 0; });
  if (ascii) {
    // Trailing spaces look like blank cells, so they are cut. For an empty line find_last_not_of
    // gives npos, and adding 1 wraps to 0, which leaves the empty text.
    EXPECT_EQ(fixture.Row(1), line.substr(0, line.find_last_not_of(' ') + 1));
  }
}

// A letter typed after a movement marks where the cursor stood. In "one two-three" Ctrl+Left stops
// after the hyphen, giving "one two-Xhree": a hyphen parts words, while digits belong to them. Tab
// after "abc" adds five spaces to reach the ninth column.
INSTANTIATE_TEST_SUITE_P(
    LineEditor, EditKeys,
    ::testing::Values(
        EditCase{"Typing", "type abc", "abc"}, EditCase{"EnterAlone", "", ""},
        EditCase{"OverwriteIsTheDefault", "type abc\nkey Home\ntype X", "Xbc"},
        EditCase{"InsertMode", "type abc\nkey Home Ins\ntype XY", "XYabc"},
        EditCase{"InsSwitchesBack", "type abc\nkey Home Ins Ins\ntype X", "Xbc"},
        EditCase{"BackspaceDeletesBefore", "type abcd\nkey Left Backspace", "abd"},
        EditCase{"BackspaceAtStartDeletesFirst", "type abc\nkey Home Backspace", "bc"},
        EditCase{"BackspaceOnEmptyLine", "key Backspace\ntype a", "a"},
        EditCase{"DelDeletesAtPosition", "type abcd\nkey Home Right Del", "acd"},
        EditCase{"DelAtEndDoesNothing", "type abc\nkey Del", "abc"},
        EditCase{"EscErasesAll", "type abc\nkey Esc\ntype z", "z"},
        EditCase{"CtrlEndErasesToEnd", "type abcdef\nkey Left Left Left Ctrl+End", "abc"},
        EditCase{"LeftAtStartStays", "key Left Left\ntype q", "q"},
        EditCase{"RightAtEndAddsASpace", "type ab\nkey Right\ntype c", "ab c"},
        EditCase{"EndGoesToTheEnd", "type abc\nkey Home End\ntype d", "abcd"},
        EditCase{"TabToTheNextStopOfEight", "type abc\nkey Tab\ntype d", "abc     d"},
        EditCase{"TabAtAStopGivesEight", "key Tab\ntype d", "        d"},
        EditCase{"CtrlLeftToTheWordStart", "type one two-three\nkey Ctrl+Left\ntype X", "one two-Xhree"},
        EditCase{"CtrlLeftTwice", "type one two three\nkey Ctrl+Left Ctrl+Left\ntype X", "one Xwo three"},
        EditCase{"CtrlRightToTheNextWord", "type one two three\nkey Home Ctrl+Right\ntype X", "one Xwo three"},
        EditCase{"CtrlRightPastTheLastWord", "type one two\nkey Home Ctrl+Right Ctrl+Right\ntype X", "one twoX"},
        EditCase{"CtrlLeftKeepsDigitsInTheWord", "type ab x2y\nkey Ctrl+Left\ntype Q", "ab Q2y"},
        EditCase{"CtrlRightKeepsDigitsInTheWord", "type r2d2 c3po\nkey Home Ctrl+Right\ntype X", "r2d2 X3po"},
        EditCase{"ArrowsUpDownAndFunctionKeysChangeNothing", "type ab\nkey Up Down F1 F10 PgUp\ntype c", "abc"},
        EditCase{"HighCodesAreTaken", "type \u00e9\u00fc", "\x82\x81"}),
    [](const ::testing::TestParamInfo<EditCase>& param) { return std::string(param.param.name); });

TEST(LineEditor, BellForUpAndDown) {
  PcFixture fixture("key Up Down\nkey Enter\n");
  EditLine(fixture.pc());
  EXPECT_EQ(fixture.host().bells(), 2);
}

// The 255th character still fits; b and c are refused with a bell apiece. The full line takes X
// because it overwrites the first a.
TEST(LineEditor, TheLineHoldsAtMost255Characters) {
  PcFixture fixture("type " + std::string(255, 'a') + "\ntype bc\nkey Home\ntype X\nkey Enter\n");
  const std::string line = EditLine(fixture.pc());
  EXPECT_EQ(line, "X" + std::string(254, 'a'));
  EXPECT_EQ(fixture.host().bells(), 2);
}

// There is no script here, so EditLine must not clear the waiting keys when it starts. 13 and 0x1C
// are the character and scan code of Enter.
TEST(LineEditor, KeysTypedBeforeTheEntryAreTaken) {
  PcFixture fixture;
  fixture.pc().keys().Push({'h', 0});
  fixture.pc().keys().Push({'i', 0});
  fixture.pc().keys().Push({13, 0x1C});
  EXPECT_EQ(EditLine(fixture.pc()), "hi");
}

TEST(LineEditor, CursorShapeFollowsInsertAndHidesAtEnter) {
  PcFixture fixture("type ab\nkey Ins\nstate\nkey Enter\n");
  EditLine(fixture.pc());
  EXPECT_FALSE(fixture.pc().console().cursorShown);
  EXPECT_TRUE(fixture.pc().console().cursorInsertShape);
}

// Six letters put the cursor in column 7, and two Lefts bring it to 5. EditLine makes no line end
// at Enter, so the row stays 1.
TEST(LineEditor, EnterLeavesTheCursorOnTheEditPosition) {
  PcFixture fixture("type abcdef\nkey Left Left\nkey Enter\n");
  EditLine(fixture.pc());
  EXPECT_EQ(fixture.pc().console().cursorRow, 1);
  EXPECT_EQ(fixture.pc().console().cursorColumn, 5);
}

TEST(LineEditor, ALongLineWrapsAndScrollsTheWindowWithIt) {
  PcFixture fixture("type " + std::string(85, 'w') + "\nkey Home\ntype X\nkey Enter\n");
  Pc& pc = fixture.pc();
  SetTextWindow(pc, 10, 25);
  MoveCursor(pc, 25, 1);
  PrintText(pc, "> ");
  EXPECT_EQ(EditLine(pc), "X" + std::string(84, 'w'));
  // The line started on row 25 and scrolled up one row when it wrapped; the
  // edit at its start went to where it then stood.
  EXPECT_EQ(fixture.Row(24), "> X" + std::string(77, 'w'));
  EXPECT_EQ(fixture.Row(25), std::string(7, 'w'));
  // Home went to column 3, just behind the prompt, and typing X moved the cursor on to 4.
  EXPECT_EQ(pc.console().cursorRow, 24);
  EXPECT_EQ(pc.console().cursorColumn, 4);
}

// Home puts the cursor in column 1, but the break moves it to column 4, just past "abc", so text
// written next does not cover the line.
TEST(LineEditor, BreakEndsTheProgramAfterTheTypedText) {
  for (const char* name : {"Ctrl+C", "Ctrl+Break"}) {
    PcFixture fixture(std::string("type abc\nkey Home ") + name + "\ntype zz\n");
    const std::optional<ProgramEnd> end = test::EndOf([&] { EditLine(fixture.pc()); });
    ASSERT_TRUE(end.has_value()) << "no break";
    EXPECT_EQ(end->reason, EndReason::kBreak);
    EXPECT_EQ(fixture.pc().console().cursorColumn, 4) << name;
    EXPECT_TRUE(fixture.pc().keys().Empty());
  }
}

}  // namespace
}  // namespace vornak
