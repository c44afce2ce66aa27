/*
 * Checks whole prompted entries: InputText and InputInteger show the prompt, read a line, and
 * either return its value or report the entry and ask again. A script therefore holds a second,
 * good entry wherever the first is refused, since the call returns only on a good one. The rows
 * checked afterwards show the order of echo, messages and repeated prompt.
 */
#include "platform/console/line_input.h"

#include <gtest/gtest.h>

#include "platform/console/text_console.h"
#include "support/pc_fixture.h"

namespace vornak {
namespace {

using test::PcFixture;

TEST(LineInput, PromptWithAndWithoutQuestionMark) {
  PcFixture fixture("type Ann\nkey Enter\ntype 7\nkey Enter\n");
  EXPECT_EQ(InputText(fixture.pc(), "NAME: ", true), "Ann");
  EXPECT_EQ(InputInteger(fixture.pc(), "NEW AGE: ", false), 7);
  EXPECT_EQ(fixture.Row(1), "NAME: ? Ann");
  EXPECT_EQ(fixture.Row(2), "NEW AGE: 7");
  EXPECT_EQ(fixture.pc().console().cursorRow, 3);
  EXPECT_EQ(fixture.pc().console().cursorColumn, 1);
}

// From column 75 six characters fit on the row, so the prompt is split after "SELECT" instead of
// moving whole to the next row.
TEST(LineInput, PromptIgnoresTheFitRule) {
  PcFixture fixture("key Enter\n");
  MoveCursor(fixture.pc(), 1, 75);
  InputText(fixture.pc(), "SELECTION:", true);
  EXPECT_EQ(fixture.Row(1), std::string(74, ' ') + "SELECT");
  EXPECT_EQ(fixture.Row(2), "ION:?");
}

// 40000 is above 32767, the largest 16-bit integer, so "Overflow" comes between the blank row and
// the redo line.
TEST(LineInput, OverflowShowsBlankRowMessageAndRedo) {
  PcFixture fixture("type 40000\nkey Enter\ntype -7\nkey Enter\n");
  EXPECT_EQ(InputInteger(fixture.pc(), "AGE: ", true), -7);
  EXPECT_EQ(fixture.Row(1), "AGE: ? 40000");
  EXPECT_EQ(fixture.Row(2), "");
  EXPECT_EQ(fixture.Row(3), "Overflow");
  EXPECT_EQ(fixture.Row(4), "Redo from start");
  EXPECT_EQ(fixture.Row(5), "AGE: ? -7");
}

TEST(LineInput, BadEntryWithoutMessage) {
  PcFixture fixture("type 12x\nkey Enter\ntype 1E2\nkey Enter\n");
  EXPECT_EQ(InputInteger(fixture.pc(), "# BEATS =", true), 100);
  EXPECT_EQ(fixture.Row(2), "");
  EXPECT_EQ(fixture.Row(3), "Redo from start");
  EXPECT_EQ(fixture.Row(4), "# BEATS =? 1E2");
}

// A bare comma makes the entry bad; inside quotes it is text, and the quotes are not part of the
// result.
TEST(LineInput, TextRulesThroughTheScreen) {
  PcFixture fixture("type a,b\nkey Enter\ntype \"a,b\"\nkey Enter\n");
  EXPECT_EQ(InputText(fixture.pc(), "Proceed ", true), "a,b");
  EXPECT_EQ(fixture.Row(3), "Redo from start");
}

TEST(LineInput, BadMenuEntryScrollsTheWindowTwice) {
  PcFixture fixture("type a,b\nkey Enter\ntype x\nkey Enter\n");
  Pc& pc = fixture.pc();
  SetTextWindow(pc, 10, 25);
  for (std::int16_t row = 10; row <= 23; ++row) {
    MoveCursor(pc, row, 1);
    PrintText(pc, "row " + std::to_string(row));
  }
  MoveCursor(pc, 24, 5);
  EXPECT_EQ(InputText(pc, "SELECTION:", true), "x");
  // Two line ends scrolled the window before the prompt came back on row 25;
  // the good entry's own line end scrolled it once more.
  EXPECT_EQ(fixture.Row(10), "row 13");
  // Three scrolls in all move row 23 to 20 and the first prompt from row 24 to 21.
  EXPECT_EQ(fixture.Row(20), "row 23");
  EXPECT_EQ(fixture.Row(21), "    SELECTION:? a,b");
  EXPECT_EQ(fixture.Row(22), "");
  EXPECT_EQ(fixture.Row(23), "Redo from start");
  // The repeated prompt starts in column 1, not in column 5 where the first one stood.
  EXPECT_EQ(fixture.Row(24), "SELECTION:? x");
  EXPECT_EQ(fixture.Row(25), "");
}

}  // namespace
}  // namespace vornak
