/*
 * Checks how FinishProgram turns a ProgramEnd into the last screen output and an exit status.
 * Fatal and break ends write a report and wait for a key, an orderly end returns to text mode if
 * needed, and a host quit just passes its status on. Ends come either built by hand or caught by
 * EndOf from the code that raised them, and are then given to FinishProgram with the same Pc.
 */
#include "platform/console/program_finish.h"

#include <gtest/gtest.h>

#include "platform/console/line_editor.h"
#include "platform/console/text_console.h"
#include "support/fatal_end.h"
#include "support/pc_fixture.h"

namespace vornak {
namespace {

using test::PcFixture;

// The fields are set by position; the 0 after the location is the status, which a host quit uses
// and a fatal end does not return.
ProgramEnd Fatal(std::string_view message, std::uint32_t location) {
  return ProgramEnd{EndReason::kFatal, std::string(message), location, 0, {}};
}

TEST(FatalReport, LinesBlankRowAndAKeyToEnd) {
  // Enter is held back until the prompt shows, because keys typed before the report are discarded.
  PcFixture fixture("until Hit any key to return to system\nkey Enter\n");
  Pc& pc = fixture.pc();
  PrintText(pc, "before");
  EXPECT_EQ(FinishProgram(pc, Fatal(message::kOverflow, 0x1A2B003Cu)), kFatalEndStatus);
  EXPECT_EQ(fixture.Row(1), "before");
  // The upper 16 bits of the location stand before the colon and the lower 16 after it.
  EXPECT_EQ(fixture.Row(2), "Overflow in module VORNAK20 at address 1A2B:003C");
  EXPECT_EQ(fixture.Row(3), "");
  EXPECT_EQ(fixture.Row(4), "Hit any key to return to system");
  EXPECT_EQ(pc.console().cursorRow, 5);
  EXPECT_EQ(fixture.host().shutdownStatus(), kFatalEndStatus);
}

TEST(FatalReport, WaitsForAKeyTypedAfterIt) {
  // A key typed before the report is discarded; only a later one ends it.
  PcFixture fixture;
  fixture.pc().keys().Push({'a', 0});
  EXPECT_EQ(FinishProgram(fixture.pc(), Fatal(message::kDiskFull, 1)), kScriptEndedStatus);
  // The report starts with a line end even on an empty screen, so the message is on row 2 and this
  // prompt on row 4.
  EXPECT_EQ(fixture.Row(4), "Hit any key to return to system");
}

TEST(FatalReport, ScrollsTheWholeScreenFromTheLastRow) {
  PcFixture fixture("until Hit any key to return to system\nkey Enter\n");
  Pc& pc = fixture.pc();
  PrintText(pc, "top row");
  SetTextWindow(pc, 10, 25);
  MoveCursor(pc, 24, 1);
  PrintText(pc, "last words");
  FinishProgram(pc, Fatal(message::kIllegalFunctionCall, 0));
  // The message went to row 25; the blank row, "Hit any key" and the final
  // line end each scrolled the whole screen up one row.
  EXPECT_EQ(fixture.Row(21), "last words");
  EXPECT_EQ(fixture.Row(22), "Illegal function call in module VORNAK20 at address 0000:0000");
  EXPECT_EQ(fixture.Row(23), "");
  EXPECT_EQ(fixture.Row(24), "Hit any key to return to system");
  EXPECT_EQ(fixture.Row(25), "");
  // Row 1 lies outside the window of rows 10 to 25, so it changes only if the whole screen
  // scrolls.
  EXPECT_NE(fixture.Row(1), "top row");
}

TEST(FatalReport, LocationsTellTheFailingChecksApart) {
  const std::uint32_t first = FailureLocation(SourcePlace{});
  const std::uint32_t second = FailureLocation(SourcePlace{});
  EXPECT_NE(first, second);
  // With equal upper halves, the difference must be in the lower 16 bits, the part printed after
  // the colon.
  EXPECT_EQ(first >> 16, second >> 16);
}

// Home leaves the cursor on the S, but the break moves it past the typed text before FinishProgram
// writes, so "*Break*" follows SELECT instead of covering it. Unlike a fatal report, no blank row
// comes before the prompt.
TEST(BreakEnd, WritesBreakAfterTheTextThenTheTail) {
  PcFixture fixture("type SELECT\nkey Home Ctrl+Break\nwait 1\nkey Esc\n");
  Pc& pc = fixture.pc();
  PrintText(pc, "Q? ");
  const std::optional<ProgramEnd> end = test::EndOf([&] { EditLine(pc); });
  ASSERT_TRUE(end.has_value()) << "no break";
  EXPECT_EQ(FinishProgram(pc, *end), 0);
  EXPECT_EQ(fixture.Row(1), "Q? SELECT*Break*");
  EXPECT_EQ(fixture.Row(2), "Hit any key to return to system");
}

TEST(OrderlyEnd, LeavesTheTextModeAsItIsAndEndsWithZero) {
  PcFixture fixture;
  PrintText(fixture.pc(), "kept");
  const std::optional<ProgramEnd> end = test::EndOf([] { EndProgram(); });
  ASSERT_TRUE(end.has_value()) << "no end";
  EXPECT_EQ(FinishProgram(fixture.pc(), *end), 0);
  EXPECT_EQ(fixture.Row(1), "kept");
  EXPECT_EQ(fixture.host().shutdownStatus(), 0);
}

// The white foreground set here must not survive: the return to text mode also resets the colours
// to 7 on 0 and the cursor to the top left.
TEST(OrderlyEnd, GraphicsModeReturnsToAClearTextMode) {
  PcFixture fixture;
  Pc& pc = fixture.pc();
  PrintText(pc, "text");
  pc.console().mode = DisplayMode::kGraphics;
  pc.console().foreground = 15;
  FinishProgram(pc, ProgramEnd{});
  EXPECT_EQ(pc.console().mode, DisplayMode::kText);
  EXPECT_EQ(fixture.Row(1), "");
  EXPECT_EQ(pc.console().foreground, 7);
  EXPECT_EQ(pc.console().background, 0);
  EXPECT_EQ(pc.console().cursorRow, 1);
  EXPECT_EQ(pc.console().cursorColumn, 1);
}

// The status must reach both the caller and the host unchanged.
TEST(HostQuit, EndsWithTheHostsStatusAndWritesNothing) {
  PcFixture fixture;
  EXPECT_EQ(FinishProgram(fixture.pc(), ProgramEnd{EndReason::kHostQuit, {}, 0, 143, {}}), 143);
  EXPECT_EQ(fixture.Row(1), "");
  EXPECT_EQ(fixture.host().shutdownStatus(), 143);
}

}  // namespace
}  // namespace vornak
