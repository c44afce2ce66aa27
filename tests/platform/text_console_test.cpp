/*
 * Drives the text console's printing, cursor, window and colour calls on an in-memory PC, then
 * reads back the video cells and the console state. Each test gets a fresh machine, because the
 * fixture is built anew for it, so a window, colour or mode set in one test does not reach the
 * next. Calls that must be refused run inside a helper that hands back the failure message. Rows
 * and columns count from 1, and a row read back as text has lost its trailing blanks.
 */
#include "platform/console/text_console.h"

#include <gtest/gtest.h>

#include "platform/console/internal/screen_cells.h"
#include "platform/program_end.h"
#include "support/fatal_end.h"
#include "support/pc_fixture.h"

namespace vornak {
namespace {

using test::PcFixture;

class TextConsole : public ::testing::Test {
 protected:
  Pc& pc() { return fixture_.pc(); }
  ConsoleState& console() { return pc().console(); }
  void ExpectCursor(int row, int column) {
    EXPECT_EQ(console().cursorRow, row);
    EXPECT_EQ(console().cursorColumn, column);
  }
  // Fills every row with its own letter, so moves are visible.
  void FillRows() {
    // Sets characters only and leaves the attributes alone. Row 1 gets 'A' and row 25 'Y', so a
    // letter found elsewhere tells which row it came from.
    for (int row = 1; row <= kTextRows; ++row) {
      for (int column = 1; column <= kTextColumns; ++column) {
        pc().video().Cell(row, column).character = static_cast<std::uint8_t>('A' + row - 1);
      }
    }
  }
  char At(int row, int column) { return static_cast<char>(pc().video().Cell(row, column).character); }

  PcFixture fixture_;
};

// After the 80th character the cursor stays on row 1 at column 81, one past the edge. Were it to
// wrap at once, the line end would carry it to row 3 and leave row 2 blank.
TEST_F(TextConsole, FullRowThenLineEndAdvancesExactlyOneRow) {
  PrintText(pc(), std::string(80, '*'));
  ExpectCursor(1, 81);
  NewLine(pc());
  ExpectCursor(2, 1);
  PrintText(pc(), "next");
  EXPECT_EQ(fixture_.Row(2), "next");
}

TEST_F(TextConsole, LongTextContinuesOnTheNextRow) {
  PrintText(pc(), std::string(100, 'x'));
  EXPECT_EQ(fixture_.Row(1), std::string(80, 'x'));
  EXPECT_EQ(fixture_.Row(2), std::string(20, 'x'));
  ExpectCursor(2, 21);
}

TEST_F(TextConsole, FitRuleStartsANewRowOnlyAwayFromColumnOne) {
  MoveCursor(pc(), 1, 76);
  PrintInteger(pc(), 12345);  // " 12345 " needs 7 columns, 5 are left
  ExpectCursor(2, 8);
  EXPECT_EQ(fixture_.Row(2), " 12345");
  MoveCursor(pc(), 3, 1);
  PrintText(pc(), std::string(90, 'y'));  // longer than a row, but at column 1
  EXPECT_EQ(fixture_.Row(3), std::string(80, 'y'));
}

TEST_F(TextConsole, EmptyTextWritesAndMovesNothing) {
  MoveCursor(pc(), 1, 80);
  PrintText(pc(), "");
  ExpectCursor(1, 80);
}

TEST_F(TextConsole, LineEndAtTheWindowBottomScrollsOnlyTheWindow) {
  FillRows();
  SetTextWindow(pc(), 10, 25);
  MoveCursor(pc(), 25, 3);
  NewLine(pc());
  ExpectCursor(25, 1);
  for (int row = 1; row <= 9; ++row) EXPECT_EQ(At(row, 1), 'A' + row - 1) << row;
  // Rows 10 to 24 each take the letter of the row below, so row 10 shows 'K', while row 9 above
  // the window keeps its 'I'.
  for (int row = 10; row <= 24; ++row) EXPECT_EQ(At(row, 80), 'A' + row) << row;
  EXPECT_EQ(fixture_.Row(25), "");
  EXPECT_EQ(pc().video().Cell(25, 1).attribute, CurrentAttribute(console()));
}

// With no second row to move up, the line end only blanks row 5.
TEST_F(TextConsole, OneRowWindowIsBlanked) {
  FillRows();
  SetTextWindow(pc(), 5, 5);
  NewLine(pc());
  EXPECT_EQ(fixture_.Row(5), "");
  EXPECT_EQ(At(4, 1), 'D');
  EXPECT_EQ(At(6, 1), 'F');
}

TEST_F(TextConsole, AttributesOfWrittenCells) {
  struct Case {
    std::int16_t foreground, background;
    std::uint8_t attribute;
  };
  // The low three bits of the background go to bits 4 to 6, so 9 acts as 1. A foreground of 16 or
  // more sets bit 7: 31 on 4 is 15 + 0x40 + 0x80 = 0xCF.
  for (const Case c : {Case{7, 0, 0x07}, Case{15, 1, 0x1F}, Case{14, 9, 0x1E}, Case{16, 0, 0x80}, Case{31, 4, 0xCF}}) {
    SetColours(pc(), c.foreground, c.background);
    MoveCursor(pc(), 1, 1);
    PrintText(pc(), "z");
    EXPECT_EQ(pc().video().Cell(1, 1).attribute, c.attribute) << c.foreground << " on " << c.background;
  }
}

TEST_F(TextConsole, ColoursOutOfRangeFailAndChangeNothing) {
  SetColours(pc(), 3, 2);
  EXPECT_EQ(test::FailureOf([&] { SetColours(pc(), 32, 0); }), message::kIllegalFunctionCall);
  EXPECT_EQ(test::FailureOf([&] { SetColours(pc(), -1, 0); }), message::kIllegalFunctionCall);
  EXPECT_EQ(test::FailureOf([&] { SetColours(pc(), 7, 16); }), message::kIllegalFunctionCall);
  console().mode = DisplayMode::kGraphics;
  // Text mode takes 16, as the attribute cases show, but graphics mode refuses it.
  EXPECT_EQ(test::FailureOf([&] { SetColours(pc(), 16, 0); }), message::kIllegalFunctionCall);
  EXPECT_EQ(console().foreground, 3);
  EXPECT_EQ(console().background, 2);
}

// The pixel keeps its value 1 throughout. Only the palette entry behind value 0 changes, so the
// pixel array needs no redrawing.
TEST_F(TextConsole, GraphicsBackgroundRecoloursColourZeroAtOnce) {
  console().mode = DisplayMode::kGraphics;
  pc().video().graphics.At(5, 5) = 1;
  SetColours(pc(), 15, 2);
  EXPECT_EQ(pc().video().graphics.palette[0], 2);
  EXPECT_EQ(pc().video().graphics.palette[1], 1);
  SetColours(pc(), 15, 1);
  EXPECT_EQ(pc().video().graphics.palette[0], 1);
  EXPECT_EQ(pc().video().graphics.At(5, 5), 1);
}

TEST_F(TextConsole, ClearScreenClearsTheWindowAndRow25) {
  FillRows();
  SetTextWindow(pc(), 10, 20);
  MoveCursor(pc(), 15, 9);
  ClearScreen(pc());
  ExpectCursor(10, 1);
  EXPECT_EQ(At(9, 1), 'I');
  EXPECT_EQ(fixture_.Row(10), "");
  EXPECT_EQ(fixture_.Row(20), "");
  EXPECT_EQ(At(21, 1), 'U');
  EXPECT_EQ(fixture_.Row(25), "");
}

TEST_F(TextConsole, ClearTextWindowLeavesRow25) {
  FillRows();
  SetTextWindow(pc(), 2, 3);
  ClearTextWindow(pc());
  ExpectCursor(2, 1);
  EXPECT_EQ(fixture_.Row(2), "");
  EXPECT_EQ(fixture_.Row(3), "");
  EXPECT_EQ(At(25, 1), 'Y');
}

TEST_F(TextConsole, TextWindowAndCursorRanges) {
  EXPECT_EQ(test::FailureOf([&] { SetTextWindow(pc(), 0, 10); }), message::kIllegalFunctionCall);
  EXPECT_EQ(test::FailureOf([&] { SetTextWindow(pc(), 11, 10); }), message::kIllegalFunctionCall);
  EXPECT_EQ(test::FailureOf([&] { SetTextWindow(pc(), 1, 26); }), message::kIllegalFunctionCall);
  SetTextWindow(pc(), 10, 24);
  ExpectCursor(10, 1);
  EXPECT_EQ(test::FailureOf([&] { MoveCursor(pc(), 9, 1); }), message::kIllegalFunctionCall);
  EXPECT_EQ(test::FailureOf([&] { MoveCursor(pc(), 12, 0); }), message::kIllegalFunctionCall);
  EXPECT_EQ(test::FailureOf([&] { MoveCursor(pc(), 12, 81); }), message::kIllegalFunctionCall);
  MoveCursor(pc(), 25, 4);  // the status row below the window
  ExpectCursor(25, 4);
  // An absent row or column keeps its present value.
  MoveCursor(pc(), std::nullopt, 7);
  ExpectCursor(25, 7);
  MoveCursor(pc(), 12, std::nullopt);
  ExpectCursor(12, 7);
  SetTextWindow(pc(), 10, 25);
  MoveCursor(pc(), 25, 1);
  ExpectCursor(25, 1);
}

// A number prints with a sign place in front, blank unless negative, and a blank behind, hence the
// two blanks between -3 and 1.5.
TEST_F(TextConsole, NumbersPrintInTheirFormats) {
  PrintInteger(pc(), -3);
  PrintReal(pc(), 1.5f);
  PrintInteger(pc(), 0);
  EXPECT_EQ(fixture_.Row(1), "-3  1.5  0");
}

}  // namespace
}  // namespace vornak
