#include "platform/console/text_console.h"

#include "platform/console/internal/screen_cells.h"
#include "platform/console/print_format.h"
#include "platform/graphics/viewport.h"
#include "platform/program_end.h"

namespace vornak {
namespace {

bool InGraphics(const ConsoleState& console) { return console.mode == DisplayMode::kGraphics; }

void Require(bool condition) {
  if (!condition) Fail(message::kIllegalFunctionCall);
}

void PlaceCursor(Pc& pc, int row, int column) {
  pc.console().cursorRow = static_cast<std::int16_t>(row);
  pc.console().cursorColumn = static_cast<std::int16_t>(column);
  pc.Changed();
}

// The fit rule: an item that does not fit on the rest of the row starts on a
// new row, unless the cursor is already at the start of one.
void PrintItem(Pc& pc, const std::string& item) {
  const auto columnsLeft = static_cast<std::size_t>(81 - pc.console().cursorColumn);
  if (item.size() > columnsLeft && pc.console().cursorColumn != 1) NewLine(pc);
  WriteCharacters(pc, item);
}

}  // namespace

void SetColours(Pc& pc, std::int16_t foreground, std::int16_t background) {
  ConsoleState& console = pc.console();
  const std::int16_t maxForeground = InGraphics(console) ? 15 : 31;
  Require(foreground >= 0 && foreground <= maxForeground && background >= 0 && background <= 15);
  console.foreground = foreground;
  console.background = background;
  // In the graphics mode the background is what colour number 0 shows as,
  // everywhere on the screen and at once.
  if (InGraphics(console)) pc.video().graphics.palette[0] = static_cast<std::uint8_t>(background);
  pc.Changed();
}

void ClearScreen(Pc& pc) {
  ConsoleState& console = pc.console();
  if (InGraphics(console)) {
    // Until a viewport is set it is the whole screen. A set one is all that
    // is cleared: the text around it and the cursor stay.
    const bool viewportSet = pc.graphics().viewportSet;
    ClearViewport(pc);
    if (viewportSet) return;
  } else {
    BlankRows(pc, console.windowTop, console.windowBottom);
    BlankRows(pc, kTextRows, kTextRows);
  }
  PlaceCursor(pc, console.windowTop, 1);
}

void ClearTextWindow(Pc& pc) {
  BlankRows(pc, pc.console().windowTop, pc.console().windowBottom);
  PlaceCursor(pc, pc.console().windowTop, 1);
}

void SetTextWindow(Pc& pc, std::int16_t top, std::int16_t bottom) {
  Require(1 <= top && top <= bottom && bottom <= kTextRows);
  pc.console().windowTop = top;
  pc.console().windowBottom = bottom;
  PlaceCursor(pc, top, 1);
}

void MoveCursor(Pc& pc, std::optional<std::int16_t> row, std::optional<std::int16_t> column) {
  const ConsoleState& console = pc.console();
  if (row) {
    const bool inWindow = *row >= console.windowTop && *row <= console.windowBottom;
    const bool statusRow = *row == kTextRows && console.windowBottom < kTextRows;
    Require(inWindow || statusRow);
  }
  if (column) Require(*column >= 1 && *column <= kTextColumns);
  PlaceCursor(pc, row.value_or(console.cursorRow), column.value_or(console.cursorColumn));
}

void PrintText(Pc& pc, const std::string& text) {
  if (!text.empty()) PrintItem(pc, text);
}

void PrintInteger(Pc& pc, std::int16_t value) { PrintItem(pc, FormatInteger(value)); }

void PrintReal(Pc& pc, float value) { PrintItem(pc, FormatReal(value)); }

void NewLine(Pc& pc) {
  ConsoleState& console = pc.console();
  if (console.cursorRow == console.windowBottom) {
    ScrollRows(pc, console.windowTop, console.windowBottom);
    PlaceCursor(pc, console.cursorRow, 1);
  } else if (console.cursorRow < kTextRows) {
    PlaceCursor(pc, console.cursorRow + 1, 1);
  } else {
    // Row 25 below the window: there is no next row, so the line starts over.
    PlaceCursor(pc, kTextRows, 1);
  }
}

void SetTextWidth(Pc& pc, std::int16_t columns) {
  Require(columns == kTextColumns);
  (void)pc;
}

void WriteCharacter(Pc& pc, std::uint8_t code) {
  if (pc.console().cursorColumn > kTextColumns) NewLine(pc);
  ConsoleState& console = pc.console();
  PutCharacter(pc, console.cursorRow, console.cursorColumn, code);
  PlaceCursor(pc, console.cursorRow, console.cursorColumn + 1);
}

void WriteCharacters(Pc& pc, const std::string& text) {
  for (const char c : text) WriteCharacter(pc, static_cast<std::uint8_t>(c));
}

}  // namespace vornak
