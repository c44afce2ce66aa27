/*
 * Turns the text that a run printed back into screens of 25 rows and compares them with what they
 * should show. ReadScreens decodes each dump to one char32_t per cell, so that Cells can address
 * the screen by row and column. PanelDifference builds the expected panel texts from the profile's
 * bytes and checks them against those cells, while ShowsFatalReport searches whole rows, trimmed
 * and turned back into UTF-8.
 */
#include "support/screen_reading.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

#include "host/cp437.h"
#include "host/sim/internal/screen_dump.h"
#include "host/utf8.h"

namespace vornak::test {
namespace {

constexpr int kColumns = 80;
constexpr std::string_view kHeader = "--- screen at ";

// The simulator's dump is UTF-8 of its own making; a byte that is not
// (host/utf8.h) reads as U+FFFD, which no screen shows, so that it fails the
// comparison that meets it.
std::u32string Characters(std::string_view text) {
  std::u32string out;
  while (!text.empty()) {
    const Utf8Step step = DecodeUtf8(text);
    out += step.valid ? step.character : U'\uFFFD';
    // An invalid step must also have a length of at least 1, or the loop would never end.
    text.remove_prefix(step.length);
  }
  return out;
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  for (const char32_t c : text) AppendUtf8(out, c);
  return out;
}

// Widens char by char without decoding, so the text must be plain ASCII.
std::u32string Ascii(std::string_view text) { return std::u32string(text.begin(), text.end()); }

// The integer print format: a sign place, the digits, a trailing space.
std::u32string IntegerShown(int value) {
  // For example, 30 gives " 30 " and -5 gives "-5 ".
  return Ascii((value < 0 ? "-" : " ") + std::to_string(std::abs(value)) + " ");
}

// Low byte first: 2C 01 gives 300, and FF FF gives -1 through the cast.
std::int16_t Number(std::span<const std::uint8_t> record, std::size_t offset) {
  return static_cast<std::int16_t>(record[offset] | (record[offset + 1] << 8));
}

// The workout of each level as the panel prints it: repetitions, work
// minutes, rest minutes. Levels outside 1 to 10 get no workout.
struct LevelShown {
  int repetitions;
  const char* work;
  int rest;
};
// Indexed by level. Entry 0 serves the levels out of range, so that 11 or -1 expects 0 for
// repetitions, work and rest. Work is text because 1.5 is no integer.
constexpr std::array<LevelShown, 11> kLevels = {{{0, "0", 0},
                                                 {5, "1", 1},
                                                 {5, "1.5", 1},
                                                 {5, "2", 1},
                                                 {4, "3", 1},
                                                 {4, "4", 1},
                                                 {3, "5", 1},
                                                 {2, "7", 1},
                                                 {2, "10", 1},
                                                 {1, "12", 0},
                                                 {1, "15", 0}}};

}  // namespace

// The row must be 1 to 25, as the array index is unchecked; a count that runs past the end of the
// row gives fewer characters.
std::u32string ScreenDump::Cells(int row, int column, int count) const {
  return rows[static_cast<std::size_t>(row - 1)].substr(static_cast<std::size_t>(column - 1),
                                                        static_cast<std::size_t>(count));
}

std::string ScreenDump::Text() const {
  std::string text;
  for (const std::u32string& row : rows) text += TrimmedRow(EncodeUtf8(row)) + "\n";
  return text;
}

std::vector<ScreenDump> ReadScreens(const std::string& output) {
  std::vector<ScreenDump> screens;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.starts_with(kHeader)) continue;
    ScreenDump screen;
    screen.at_s = std::strtod(line.c_str() + kHeader.size(), nullptr);
    for (std::u32string& row : screen.rows) {
      // Output that ends inside a dump leaves its remaining rows empty, and the screen is still
      // kept.
      if (!std::getline(lines, line)) break;
      row = Characters(line);
      // A shorter line is padded to 80 cells, so that later column lookups stay inside the row.
      row.resize(kColumns, U' ');
    }
    screens.push_back(screen);
  }
  return screens;
}

std::u32string AsShown(std::span<const std::uint8_t> bytes) {
  std::u32string shown;
  for (const std::uint8_t byte : bytes) shown += byte == 0 ? U' ' : Cp437ToUnicode(byte);
  return shown;
}

std::string PanelDifference(const ScreenDump& screen, std::span<const std::uint8_t> bytes) {
  std::array<std::uint8_t, 54> record{};
  std::copy_n(bytes.begin(), std::min(bytes.size(), record.size()), record.begin());
  const std::span<const std::uint8_t> all(record);
  const int level = Number(all, 42);
  const LevelShown workout = level >= 1 && level <= 10 ? kLevels[static_cast<std::size_t>(level)] : kLevels[0];
  struct Expected {
    const char* what;
    int row, column;
    std::u32string text;
  };
  // The name and the dates are fixed-width bytes at offsets 0, 20 and 30; the 16-bit numbers
  // follow from 40. The level at 42 is not compared itself, only through the workout it selects.
  const Expected expected[] = {
      {"title", 11, 1, U"**** USER DATA ****"},
      {"name", 12, 1, U"NAME   : " + AsShown(all.subspan(0, 20))},
      {"age", 12, 40, U"AGE    : " + IntegerShown(Number(all, 40))},
      {"start date", 13, 1, U"St.DATE: " + AsShown(all.subspan(20, 10))},
      {"last date", 13, 40, U"Lt.DATE: " + AsShown(all.subspan(30, 10))},
      {"tension", 14, 1, U"Tension: " + IntegerShown(Number(all, 46))},
      {"rate", 14, 40, U"Rate   : " + IntegerShown(Number(all, 44))},
      {"repetitions", 15, 1, U"# Reps : " + IntegerShown(workout.repetitions)},
      {"work", 15, 40, U"Mn.WORK: " + Ascii(std::string(" ") + workout.work + " ")},
      {"rest", 16, 1, U"Mn.REST: " + IntegerShown(workout.rest)},
      {"menu", 18, 1, U"**** MENU SELECTIONS ****"},
      {"prompt", 24, 1, U"    SELECTION:? "},
  };
  // Only as many cells as the expected text has are compared. The trailing space of a number
  // matters here: against an expected " 30 ", a shown " 300 " differs in the fourth cell.
  for (const Expected& e : expected) {
    const std::u32string shown = screen.Cells(e.row, e.column, static_cast<int>(e.text.size()));
    if (shown != e.text) {
      return std::string(e.what) + " at row " + std::to_string(e.row) + ", column " + std::to_string(e.column) +
             ": the screen shows '" + EncodeUtf8(shown) + "', the file holds '" + EncodeUtf8(e.text) + "'";
    }
  }
  return {};
}

bool ShowsFatalReport(const ScreenDump& screen, std::string_view message) {
  const std::string head = std::string(message) + " in module VORNAK20 at address ";
  const auto isReportLine = [&head](const std::string& row) {
    // The address takes 9 characters, as in 0A1F:0032, with the colon at offset 4. Lower-case hex
    // digits are refused below.
    if (row.size() != head.size() + 9 || !row.starts_with(head) || row[head.size() + 4] != ':') return false;
    for (std::size_t i = head.size(); i < row.size(); ++i) {
      if (i != head.size() + 4 && std::isxdigit(static_cast<unsigned char>(row[i])) == 0) return false;
      if (std::islower(static_cast<unsigned char>(row[i])) != 0) return false;
    }
    return true;
  };
  // A report spans three rows, so the last index it can start at is 22.
  for (std::size_t row = 0; row + 2 < screen.rows.size(); ++row) {
    if (isReportLine(TrimmedRow(EncodeUtf8(screen.rows[row]))) &&
        TrimmedRow(EncodeUtf8(screen.rows[row + 1])).empty() &&
        TrimmedRow(EncodeUtf8(screen.rows[row + 2])) == "Hit any key to return to system") {
      return true;
    }
  }
  return false;
}

}  // namespace vornak::test
