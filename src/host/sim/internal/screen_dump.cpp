/*
 * Turns the video memory and the seat status into plain text and changes neither. ScreenRows gets
 * each cell's code from CellCode, which picks the store by the display mode, and joins the codes
 * into rows; TrimmedRow, StateLine and SeatLine each format what they are given on their own.
 */
#include "host/sim/internal/screen_dump.h"

namespace vornak {
namespace {

// The character a cell shows, as a code; -1 for none.
int CellCode(const VideoMemory& video, int row, int column) {
  // Rows and columns count from 1 and the stores from 0: row 2, column 1 gives index kTextColumns.
  const std::size_t index = static_cast<std::size_t>((row - 1) * kTextColumns + (column - 1));
  if (video.console.mode == DisplayMode::kText) return video.text[index].character;
  return video.graphics.cellCharacter[index];
}

}  // namespace

std::array<std::string, kTextRows> ScreenRows(const VideoMemory& video) {
  std::array<std::string, kTextRows> rows;
  for (int row = 1; row <= kTextRows; ++row) {
    std::string& line = rows[static_cast<std::size_t>(row - 1)];
    for (int column = 1; column <= kTextColumns; ++column) {
      const int code = CellCode(video, row, column);
      // The test must come before the cast, which would turn -1 into 255, a code of its own.
      AppendUtf8(line, code <= 0 ? U' ' : Cp437ToUnicode(static_cast<std::uint8_t>(code)));
    }
  }
  return rows;
}

std::string TrimmedRow(const std::string& row) {
  // Searching bytes is enough, since no byte of a longer UTF-8 character equals a space. A blank
  // row finds no end and becomes empty.
  const std::size_t end = row.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : row.substr(0, end + 1);
}

std::string StateLine(const VideoMemory& video) {
  const ConsoleState& c = video.console;
  return std::string("mode=") + (c.mode == DisplayMode::kText ? "text" : "graphics") +
         " fg=" + std::to_string(c.foreground) + " bg=" + std::to_string(c.background) +
         " cursor=" + std::to_string(c.cursorRow) + "," + std::to_string(c.cursorColumn) +
         " window=" + std::to_string(c.windowTop) + "-" + std::to_string(c.windowBottom);
}

std::string SeatLine(const std::optional<SeatStatus>& seat) {
  if (!seat || seat->phase.empty()) return "seat none";
  std::string line = "seat phase=\"" + seat->phase + "\" tension=" + std::to_string(seat->tension) +
                     " repetition=" + std::to_string(seat->repetition) + " count=" + std::to_string(seat->count);
  if (seat->strap) line += " heart-rate=" + (seat->heartRate ? std::to_string(*seat->heartRate) : "--");
  return line;
}

}  // namespace vornak
