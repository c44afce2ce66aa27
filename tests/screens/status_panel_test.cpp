/*
 * Draws the panel with ShowStatus in graphics mode and reads the screen back as text rows. The
 * fixture first opens a text window of rows 10 to 25, and the expected rows 13 and 16 to 18 lie
 * inside it.
 */
#include "screens/status_panel.h"

#include <gtest/gtest.h>

#include "platform/console/text_console.h"
#include "platform/graphics/graphics_mode.h"
#include "support/pc_fixture.h"

namespace vornak {
namespace {

class StatusPanel : public ::testing::Test {
 protected:
  StatusPanel() {
    SetGraphicsMode(fixture_.pc());
    SetTextWindow(fixture_.pc(), 10, 25);
  }
  test::PcFixture fixture_;
};

TEST_F(StatusPanel, WordAndCountersCentred) {
  ShowStatus(fixture_.pc(), 15, 2, "STROKE", 3, 2, 12);
  // The left margin on 80 columns is rounded down: 6 characters give (80 - 6) / 2 = 37, and the 17
  // of the repetition line give 31.
  EXPECT_EQ(fixture_.Row(13), std::string(37, ' ') + "STROKE");
  EXPECT_EQ(fixture_.Row(16), std::string(34, ' ') + "TENSION -  3");
  EXPECT_EQ(fixture_.Row(17), std::string(31, ' ') + "REPETITION # -  2");
  EXPECT_EQ(fixture_.Row(18), std::string(33, ' ') + "COUNT # -  12");
  EXPECT_EQ(fixture_.pc().video().graphics.palette[0], 2);
  EXPECT_EQ(fixture_.pc().console().cursorRow, 19);
}

TEST_F(StatusPanel, ZeroCountersLeaveBlankLines) {
  ShowStatus(fixture_.pc(), 15, 6, "PULSE", 0, 0, 7);
  EXPECT_EQ(fixture_.Row(13), std::string(37, ' ') + "PULSE");
  EXPECT_EQ(fixture_.Row(16), "");
  EXPECT_EQ(fixture_.Row(17), "");
  EXPECT_EQ(fixture_.Row(18), std::string(34, ' ') + "COUNT # -  7");
}

TEST_F(StatusPanel, NegativeCountersShowTheirSign) {
  ShowStatus(fixture_.pc(), 15, 9, "REST", -4, 1, 15);
  EXPECT_EQ(fixture_.Row(13), std::string(38, ' ') + "REST");
  // The minus takes the place of the blank before a positive number, so the line keeps 12
  // characters and its margin of 34.
  EXPECT_EQ(fixture_.Row(16), std::string(34, ' ') + "TENSION - -4");
}

}  // namespace
}  // namespace vornak
