// What the program tells its host for the rower on the seat: at every phase
// of a workout, with and without a strap, the same as the status panel on
// the screen shows at that moment.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "storage/file_system.h"
#include "support/profile_files.h"
#include "support/program_run.h"

namespace vornak {
namespace {

// The seat line the simulator would print for the panel on `screen` (the
// 25 rows that follow "--- screen at"): the phase on row 13, the counters
// on rows 16 to 18, the strap's rate on row 20.
std::string SeatLineOfPanel(const std::vector<std::string>& rows) {
  auto trimmed = [](const std::string& row) {
    const std::size_t first = row.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : row.substr(first);
  };
  // "TENSION -  5": the number after the label; a blank line is 0.
  auto counter = [&](int row, const std::string& label) {
    const std::string text = trimmed(rows.at(static_cast<std::size_t>(row - 1)));
    if (text.rfind(label, 0) != 0) return std::string("0");
    return trimmed(text.substr(label.size()));
  };
  std::string line = "seat phase=\"" + trimmed(rows.at(12)) + "\" tension=" + counter(16, "TENSION -") +
                     " repetition=" + counter(17, "REPETITION # -") + " count=" + counter(18, "COUNT # -");
  const std::string rate = trimmed(rows.at(19));
  if (rate.rfind("HEART RATE - ", 0) == 0) line += " heart-rate=" + rate.substr(13);
  return line;
}

struct Told {
  std::string seat;
  std::string panel;
};

// Each `seat` of the output beside the panel of the `screen` after it.
std::vector<Told> SeatsBesidePanels(const std::string& output) {
  std::vector<Told> told;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("seat ", 0) != 0 || line == "seat none") continue;
    std::string header;
    std::getline(lines, header);
    EXPECT_EQ(header.rfind("--- screen at", 0), 0U) << header;
    std::vector<std::string> rows(25);
    for (std::string& row : rows) std::getline(lines, row);
    told.push_back({line, SeatLineOfPanel(rows)});
  }
  return told;
}

constexpr const char* kLook = "seat\nscreen\n";

// A workout of one repetition's rest at least (level 1), looked at in the
// countdown, a stroke, its return, a rest and the pulse count; the answer
// 30 in place of what a strap may have offered; then at the menu.
std::string WorkoutScript(const std::string& strapThen) {
  return std::string("until SELECTION:? \ntype s\nkey Enter\nwait 3\n") + kLook + "until STROKE\n" + strapThen +
         "wait 0.2\n" + kLook + "until RETURN\nwait 0.2\n" + kLook + "until REST\nwait 0.2\n" + kLook +
         "until Prepare for pulse\nwait 1\n" + kLook + "until PULSE\nwait 1.2\n" + kLook +
         "until # BEATS =? \nkey Backspace\nkey Backspace\ntype 30\nkey Enter\nuntil SELECTION:? \nseat\ntype x\n"
         "key Enter\n";
}

class SeatStatus : public ::testing::Test {
 protected:
  void SetUp() override { test::SaveProfile(1, 15, 42); }
  test::ScratchDirectory directory_;
};

TEST_F(SeatStatus, IsWhatThePanelShowsAtEveryPhase) {
  const test::ProgramRun run = test::RunScript(WorkoutScript(""), RealFileSystem());
  ASSERT_EQ(run.status, 0) << run.output;
  const std::vector<Told> told = SeatsBesidePanels(run.output);
  ASSERT_EQ(told.size(), 6U) << run.output;
  const std::vector<std::string> phases = {"Prepare to start...", "STROKE", "RETURN", "REST",
                                           "Prepare for pulse check...", "PULSE"};
  for (std::size_t i = 0; i < told.size(); ++i) {
    EXPECT_EQ(told[i].seat, told[i].panel);
    EXPECT_NE(told[i].seat.find("phase=\"" + phases[i] + "\""), std::string::npos) << told[i].seat;
    EXPECT_EQ(told[i].seat.find("heart-rate"), std::string::npos) << "no strap: " << told[i].seat;
  }
  // (The counters are there: the panel's lines are not all blank.)
  EXPECT_NE(told[1].seat.find("repetition=1 count=1"), std::string::npos) << told[1].seat;
  // Answered, the workout is over: nothing more to tell.
  EXPECT_NE(run.output.find("\nseat none\n"), std::string::npos) << run.output;
}

TEST_F(SeatStatus, CarriesTheStrapsRateAndItsLossAsThePanelDoes) {
  for (const char* strap : {"heart-rate 131\n", "heart-rate no-contact\n"}) {
    const test::ProgramRun run =
        test::RunScriptWithStrap(std::string(strap) + WorkoutScript(strap), RealFileSystem());
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<Told> told = SeatsBesidePanels(run.output);
    ASSERT_EQ(told.size(), 6U) << run.output;
    for (const Told& each : told) EXPECT_EQ(each.seat, each.panel) << strap;
    const std::string rate = std::string(strap) == "heart-rate 131\n" ? "heart-rate=131" : "heart-rate=--";
    EXPECT_NE(told[1].seat.find(rate), std::string::npos) << told[1].seat;
  }
}

}  // namespace
}  // namespace vornak
