// The workout with a heart-rate strap (--heart-rate), on the simulated PC
// with the script's strap: the live rate under every status, the pulse
// count offered from the strap, and the program as it always was without.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <set>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>

#include "host/png/png_file.h"
#include "logbook/heart_rate_file.h"
#include "logbook/log_file.h"
#include "logbook/logbook_commands.h"
#include "storage/file_places.h"
#include "storage/file_system.h"
#include "storage/trainer_record.h"
#include "support/profile_files.h"
#include "support/program_run.h"
#include "support/screen_reading.h"

namespace vornak {
namespace {

using test::RunScriptWithStrap;

// S, then `during` in the first stroke, and the count's prompt with a
// screen; `answer` then, and X at the menu.
std::string Script(const std::string& strap, const std::string& during, const std::string& answer) {
  return strap + "\nuntil SELECTION:? \ntype s\nkey Enter\nuntil STROKE\nwait 0.5\n" + during +
         "until # BEATS =? \nscreen\n" + answer + "until SELECTION:? \ntype x\nkey Enter\n";
}

// The text of the last screen printed before `marker` (or the last of all).
std::string LastScreenBefore(const std::string& output, const std::string& marker = "") {
  const std::size_t end = marker.empty() ? output.size() : output.find(marker);
  const std::size_t start = output.rfind("--- screen at", end);
  return output.substr(start == std::string::npos ? 0 : start, end - (start == std::string::npos ? 0 : start));
}

class HeartRate : public ::testing::Test {
 protected:
  void SetUp() override { test::SaveProfile(1, 15, 42); }
  test::ScratchDirectory directory_;
};

TEST_F(HeartRate, TheRateStandsUnderEveryStatus) {
  const test::ProgramRun run =
      RunScriptWithStrap(Script("heart-rate 128",
                                "screen\nheart-rate no-contact\nwait 2\nscreen\n"
                                "heart-rate 131\nwait 2\nscreen\nheart-rate off\nwait 8\nscreen\n",
                                "type 30\nkey Enter\n"),
                         RealFileSystem());
  ASSERT_EQ(run.status, 0) << run.output;
  std::size_t at = 0;
  for (const std::string expected : {"HEART RATE - 128", "HEART RATE - --", "HEART RATE - 131", "HEART RATE - --"}) {
    at = run.output.find("--- screen at", at);
    ASSERT_NE(at, std::string::npos);
    const std::size_t next = run.output.find("--- screen at", at + 1);
    const std::string screen = run.output.substr(at, next - at);
    EXPECT_NE(screen.find("    " + std::string(expected) + "\n"), std::string::npos) << screen;
    at = next;
  }
}

// The colours of the pixels of text row `row` (from 1) of a shot, 640
// pixels across and 25 rows down.
std::set<std::uint8_t> RowColours(const std::string& shotFile, int row) {
  IndexedImage shot;
  std::string error;
  EXPECT_TRUE(ReadPng(shotFile, shot, error)) << error;
  std::set<std::uint8_t> colours;
  if (shot.width != 640 || shot.height % 25 != 0) return colours;
  const int rowHeight = shot.height / 25;
  for (int y = (row - 1) * rowHeight; y < row * rowHeight; ++y) {
    for (int x = 0; x < 640; ++x) colours.insert(shot.colours[static_cast<std::size_t>(y * 640 + x)]);
  }
  return colours;
}

// Before the first stroke the rower sees that the strap works: the rate
// stands under both countdowns, in their colours, and a new one shows at
// once there too.
TEST_F(HeartRate, TheRateStandsUnderTheCountdowns) {
  const test::ProgramRun run = RunScriptWithStrap(
      "heart-rate 128\nuntil SELECTION:? \ntype s\nkey Enter\nuntil Prepare to start...\nwait 1.5\nscreen\n"
      "heart-rate 131\nwait 1.5\nscreen\nshot countdown.png\nheart-rate no-contact\n"
      "until Prepare for pulse check...\nwait 1.5\nscreen\nuntil # BEATS =? \ntype 30\nkey Enter\n"
      "until SELECTION:? \ntype x\nkey Enter\n",
      RealFileSystem());
  ASSERT_EQ(run.status, 0) << run.output;
  const std::vector<test::ScreenDump> screens = test::ReadScreens(run.output);
  ASSERT_EQ(screens.size(), 3u) << run.output;
  const struct {
    const char* message;
    const char* rate;
  } expected[] = {{"Prepare to start...", "HEART RATE - 128"},
                  {"Prepare to start...", "HEART RATE - 131"},
                  {"Prepare for pulse check...", "HEART RATE - --"}};
  for (std::size_t i = 0; i < screens.size(); ++i) {
    const std::string text = screens[i].Text();
    EXPECT_NE(text.find(expected[i].message), std::string::npos) << text;
    std::istringstream rows(text);
    std::string row;
    for (int r = 1; r <= 20; ++r) std::getline(rows, row);
    EXPECT_EQ(row, std::string(32, ' ') + expected[i].rate) << text;
  }
  // Bright white on red, as the countdown's message.
  EXPECT_EQ(RowColours("countdown.png", 20), (std::set<std::uint8_t>{4, 15}));
  EXPECT_EQ(RowColours("countdown.png", 13), (std::set<std::uint8_t>{4, 15}));
}

TEST_F(HeartRate, ANewRateShowsAtOnceAndNotOnlyAtTheNextStatus) {
  // Half a second into a half stroke of two seconds, and in the pulse count.
  const test::ProgramRun run = RunScriptWithStrap(
      "heart-rate 128\nuntil SELECTION:? \ntype s\nkey Enter\nuntil STROKE\nwait 0.5\nheart-rate 150\nscreen\n"
      "until PULSE\nwait 0.5\nheart-rate 97\nscreen\nuntil # BEATS =? \nkey Enter\n"
      "until SELECTION:? \ntype x\nkey Enter\n",
      RealFileSystem());
  ASSERT_EQ(run.status, 0) << run.output;
  const std::size_t first = run.output.find("--- screen at");
  const std::size_t second = run.output.find("--- screen at", first + 1);
  ASSERT_NE(second, std::string::npos) << run.output;
  const std::string stroke = run.output.substr(first, second - first);
  EXPECT_NE(stroke.find("STROKE"), std::string::npos) << stroke;
  EXPECT_NE(stroke.find("HEART RATE - 150"), std::string::npos) << stroke;
  const std::string pulse = run.output.substr(second, run.output.find("--- screen at", second + 1) - second);
  EXPECT_NE(pulse.find("PULSE"), std::string::npos) << pulse;
  EXPECT_NE(pulse.find("HEART RATE - 97"), std::string::npos) << pulse;
}

TEST_F(HeartRate, TheCountFromRrIntervalsIsOfferedAndTakenWithEnter) {
  // A beat every 500 ms: 30 beats in 15 s.
  const test::ProgramRun run = RunScriptWithStrap(Script("heart-rate rr 500", "", "key Enter\n"), RealFileSystem());
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(LastScreenBefore(run.output).find("# BEATS =? 30"), std::string::npos) << run.output;
  EXPECT_EQ(test::SavedProfile().pulse.rates[0], 120);
}

TEST_F(HeartRate, TheCountFromTheRateCanBeErasedAndTypedOver) {
  const test::ProgramRun run = RunScriptWithStrap(
      Script("heart-rate 96", "", "key Backspace Backspace\ntype 37\nkey Enter\n"), RealFileSystem());
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("# BEATS =? 24"), std::string::npos) << run.output;
  EXPECT_EQ(test::SavedProfile().pulse.rates[0], 148);
}

TEST_F(HeartRate, NothingIsOfferedWithoutAStrapsCountOrAfterAKey) {
  // The strap lost before the count: the hand count.
  const test::ProgramRun lost = RunScriptWithStrap(
      "heart-rate 120\nuntil SELECTION:? \ntype s\nkey Enter\nuntil Prepare for pulse check...\nheart-rate off\n"
      "until # BEATS =? \nscreen\ntype 31\nkey Enter\nuntil SELECTION:? \ntype x\nkey Enter\n",
      RealFileSystem());
  ASSERT_EQ(lost.status, 0) << lost.output;
  // (The screen's rows are printed without their trailing spaces.)
  EXPECT_NE(LastScreenBefore(lost.output).find("# BEATS =?\n"), std::string::npos) << lost.output;
  EXPECT_EQ(test::SavedProfile().pulse.rates[0], 124);
  // A key typed during the count: that key, not the strap's count.
  test::SaveProfile(1, 15, 42);
  const test::ProgramRun typed = RunScriptWithStrap(
      "heart-rate 120\nuntil SELECTION:? \ntype s\nkey Enter\nuntil PULSE\nwait 3\ntype 2\n"
      "until # BEATS =? \nscreen\ntype 9\nkey Enter\nuntil SELECTION:? \ntype x\nkey Enter\n",
      RealFileSystem());
  ASSERT_EQ(typed.status, 0) << typed.output;
  EXPECT_EQ(test::SavedProfile().pulse.rates[0], 116);
}

TEST_F(HeartRate, TheBreakStandsWhereItStandsWithoutAStrap) {
  const std::string script =
      "until SELECTION:? \ntype s\nkey Enter\nuntil STROKE\nwait 0.5\nkey Ctrl+Break\nwait 1\nscreen\nkey Enter\n";
  const test::ProgramRun without = test::RunScript(script, RealFileSystem());
  test::SaveProfile(1, 15, 42);
  const test::ProgramRun with = RunScriptWithStrap("heart-rate 128\n" + script, RealFileSystem());
  const std::string plain = LastScreenBefore(without.output);
  std::string strapped = LastScreenBefore(with.output);
  const std::size_t line = strapped.find("HEART RATE - 128");
  ASSERT_NE(line, std::string::npos) << strapped;
  strapped.replace(line, std::string("HEART RATE - 128").size(), "");
  // The same screen but for the rate's line (trailing spaces are cut).
  std::string trimmed;
  for (std::size_t at = 0; at < strapped.size();) {
    std::size_t end = strapped.find('\n', at);
    std::string row = strapped.substr(at, end - at);
    while (!row.empty() && row.back() == ' ') row.pop_back();
    trimmed += row + "\n";
    at = end + 1;
  }
  EXPECT_EQ(trimmed.substr(trimmed.find('\n')), plain.substr(plain.find('\n')));
}

TEST_F(HeartRate, TheLogHoldsTheAverageAndTheHighestRate) {
  // 128 a minute from the start; 152 for the first minute of rowing.
  const test::ProgramRun run = RunScriptWithStrap(
      Script("heart-rate 128", "heart-rate 152\nwait 59.5\nheart-rate 128\n", "key Enter\n"), RealFileSystem());
  ASSERT_EQ(run.status, 0) << run.output;
  const ParsedLog log = ReadLog(RealFileSystem());
  ASSERT_EQ(log.entries.size(), 1u);
  const LogEntry& entry = log.entries.front();
  EXPECT_EQ(entry.heartRateMax, 152);
  ASSERT_TRUE(entry.heartRateAverage.has_value());
  // 60 of the rowing's seconds at 152, the others at 128.
  const double expected = 128.0 + 24.0 * 60.0 / entry.lengthSeconds;
  EXPECT_NEAR(*entry.heartRateAverage, expected, 1.0);
  // The same readings, one a second, beside the log under the log's start.
  const ParsedHeartRates rates = ReadHeartRates(RealFileSystem());
  EXPECT_EQ(rates.error, "");
  // Every second that began within the rowing, the last one cut short.
  ASSERT_NEAR(static_cast<double>(rates.samples.size()), entry.lengthSeconds + 0.5, 0.5);
  for (std::size_t second = 0; second < rates.samples.size(); ++second) {
    const HeartRateSample& sample = rates.samples[second];
    EXPECT_EQ(sample.start, entry.start);
    EXPECT_EQ(sample.second, static_cast<std::int32_t>(second));
    // 152 from half a second into the first stroke to a minute in.
    EXPECT_EQ(sample.bpm, second >= 1 && second < 60 ? 152 : 128) << second;
  }
}

// A strap that glitches to a 16-bit 0xFFFF for 2 s in the first stroke:
// no rate while it lasts, and the workout in the log, its view and both
// exports, with the good readings around the glitch.
TEST_F(HeartRate, AGlitchingStrapShowsNoRateAndLosesNoWorkout) {
  const test::ProgramRun run = RunScriptWithStrap(
      Script("heart-rate 70", "heart-rate sends 65535\nwait 0.5\nscreen\nwait 1.5\nheart-rate 70\nwait 1\nscreen\n",
             "key Enter\n"),
      RealFileSystem());
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.find("32767"), std::string::npos) << run.output;
  const std::size_t glitch = run.output.find("--- screen at");
  const std::size_t after = run.output.find("--- screen at", glitch + 1);
  ASSERT_NE(after, std::string::npos) << run.output;
  EXPECT_NE(run.output.substr(glitch, after - glitch).find("HEART RATE - --"), std::string::npos) << run.output;
  EXPECT_NE(run.output.substr(after, run.output.find("--- screen at", after + 1) - after).find("HEART RATE - 70"),
            std::string::npos)
      << run.output;

  const ParsedLog log = ReadLog(RealFileSystem());
  EXPECT_EQ(log.warnings, std::vector<std::string>{});
  ASSERT_EQ(log.entries.size(), 1u);
  EXPECT_EQ(log.entries.front().heartRateAverage, 70);
  EXPECT_EQ(log.entries.front().heartRateMax, 70);
  const ParsedHeartRates rates = ReadHeartRates(RealFileSystem());
  EXPECT_EQ(rates.warnings, std::vector<std::string>{});
  // Every second of the rowing but the two of the glitch.
  ASSERT_NEAR(static_cast<double>(rates.samples.size()), log.entries.front().lengthSeconds - 1.5, 0.5);
  for (const HeartRateSample& sample : rates.samples) {
    EXPECT_EQ(sample.bpm, 70) << sample.second;
    EXPECT_TRUE(sample.second < 1 || sample.second > 2) << sample.second;
  }

  std::ostringstream out, err;
  LogbookViewOptions view;
  EXPECT_EQ(ShowLogbook(view, RealFileSystem(), out, err), 0) << err.str();
  EXPECT_NE(out.str().find("1990-07-15"), std::string::npos) << out.str();
  EXPECT_EQ(ExportWorkouts({"tcx", "fit"}, RealFileSystem(), out, err), 0) << err.str();
  EXPECT_EQ(err.str(), "");
  for (const char* folder : {"tcx", "fit"}) {
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << folder;
  }
}

// Intervals that no heart makes, or that leave beats out, are not believed
// over the strap's own rate: the count offered is the rate's, 15 s of it.
TEST_F(HeartRate, TheCountOfferedIsTheRatesWhereTheIntervalsDisagree) {
  struct Case {
    const char* strap;
    int fewest, most;  // the rate's 15 s, however the count's seconds fall
  };
  const Case cases[] = {
      {"heart-rate sends 70 0 0 0", 17, 18},
      // One beat of 0.75 s a second: 15 or 16 beats where the rate says 20.
      {"heart-rate sends 80 768", 19, 21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.strap);
    test::SaveProfile(1, 15, 42);
    const test::ProgramRun run = RunScriptWithStrap(Script(c.strap, "", "key Enter\n"), RealFileSystem());
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string prompt = "# BEATS =? ";
    const std::string screen = LastScreenBefore(run.output);
    const std::size_t at = screen.find(prompt);
    ASSERT_NE(at, std::string::npos) << screen;
    const int offered = std::atoi(screen.c_str() + at + prompt.size());
    EXPECT_GE(offered, c.fewest) << screen;
    EXPECT_LE(offered, c.most) << screen;
  }
}

TEST_F(HeartRate, WithoutAStrapTheLogsRatesAreEmpty) {
  const test::ProgramRun run = test::RunScript(Script("", "", "type 30\nkey Enter\n"), RealFileSystem());
  ASSERT_EQ(run.status, 0) << run.output;
  const ParsedLog log = ReadLog(RealFileSystem());
  ASSERT_EQ(log.entries.size(), 1u);
  EXPECT_EQ(log.entries.front().heartRateAverage, std::nullopt);
  EXPECT_EQ(log.entries.front().heartRateMax, std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(kHeartRateFileName));
}

TEST_F(HeartRate, AScriptStrapNeedsTheOption) {
  const test::ProgramRun run = test::RunScript("heart-rate 120\n", RealFileSystem());
  EXPECT_NE(run.output.find("without --heart-rate"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace vornak
