// The screens that the simulator's `screen` command printed, read back cell
// by cell, and what they show: the home screen's user data and the fatal
// report.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vornak::test {

struct ScreenDump {
  double at_s = 0.0;                    // the virtual time of the dump
  std::array<std::u32string, 25> rows;  // 80 characters each
  // `count` characters from row `row`, column `column` (both from 1).
  std::u32string Cells(int row, int column, int count) const;
  std::string Text() const;  // the rows in UTF-8, one a line, trailing spaces removed
};

// Every dump in the output of a run, in order.
std::vector<ScreenDump> ReadScreens(const std::string& output);

// What bytes of the profile show as on the screen: each as its PC glyph,
// code 0 as a space.
std::u32string AsShown(std::span<const std::uint8_t> bytes);

// The first difference between the user data of the home screen on `screen`
// and the profile `bytes`, which are read as the program reads them (a file
// shorter than the record reads as zeros where it ends); empty when the panel
// shows exactly that profile.
std::string PanelDifference(const ScreenDump& screen, std::span<const std::uint8_t> bytes);

// Whether `screen` shows the fatal report of `message`: the row
// "<message> in module VORNAK20 at address XXXX:XXXX" (hexadecimal digits)
// from column 1, a blank row, then the row "Hit any key to return to system".
bool ShowsFatalReport(const ScreenDump& screen, std::string_view message);

}  // namespace vornak::test
