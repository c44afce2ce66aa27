#include "host/terminal/internal/terminal_painter.h"

#define NCURSES_NOMACROS
#include <curses.h>

#include <sstream>

#include "host/terminal/internal/terminal_cell.h"

namespace vornak {
namespace {

int PairOf(const CellStyle& style) {
  // Pairs are allocated on first use and shared by every cell in the same
  // colours; a failure (no pair left) shows the terminal's default colours.
  const int pair = alloc_pair(style.foreground, style.background);
  return pair < 0 ? 0 : pair;
}

attr_t AttributesOf(const CellStyle& style) {
  attr_t attributes = A_NORMAL;
  if (style.bold) attributes |= A_BOLD;
  if (style.blink) attributes |= A_BLINK;
  if (style.reverse) attributes |= A_REVERSE;
  return attributes;
}

void PutCell(int y, int x, const TerminalCell& cell, bool coloured, bool hidden) {
  wchar_t text[2] = {hidden ? L' ' : static_cast<wchar_t>(cell.glyph), L'\0'};
  attr_t attributes = AttributesOf(cell.style);
  if (!hidden && cell.alternate != 0) {
    // Curses knows the terminal's alternate characters once the screen is
    // open; one it lacks, or one the terminal would get as a byte above 127,
    // is sent as its ASCII likeness instead.
    const chtype alternate = acs_map[static_cast<unsigned char>(cell.alternate)];
    const chtype sent = alternate & A_CHARTEXT;
    if ((alternate & A_ALTCHARSET) != 0 && sent > ' ' && sent < 127) {
      text[0] = static_cast<wchar_t>(sent);
      attributes |= A_ALTCHARSET;
    }
  }
  int pair = coloured ? PairOf(cell.style) : 0;
  cchar_t character{};
  // The last argument carries the pair number as an int (extended pairs).
  setcchar(&character, text, attributes, 0, &pair);
  // The bottom-right cell reports ERR (the cursor cannot move on) but is drawn.
  mvwadd_wch(stdscr, y, x, &character);
}

}  // namespace

std::string TooSmallMessage(int columns, int rows) {
  return "VORNAK MASTER needs a terminal of at least 80 x 25; this one is " + std::to_string(columns) + " x " +
         std::to_string(rows) + ". Please enlarge it.";
}

bool TerminalPainter::Fits() { return COLS >= kTextColumns && LINES >= kTextRows; }

void TerminalPainter::Paint(const Frame& frame, bool blinkHidden) {
  const bool fits = Fits();
  if (redrawAll_ || fits != fitted_) {
    werase(stdscr);
    clearok(curscr, TRUE);
    redrawAll_ = false;
    fitted_ = fits;
  }
  if (fits) {
    PaintCells(frame, blinkHidden);
    wmove(stdscr, frame.cursor.row - 1, frame.cursor.column - 1);
  } else {
    PaintTooSmall();
  }
  wnoutrefresh(stdscr);
  doupdate();
  SetCursorVisibility(!fits || !frame.cursor.shown ? 0 : frame.cursor.insertShape ? 2 : 1);
}

void TerminalPainter::PaintCells(const Frame& frame, bool blinkHidden) {
  for (int row = 1; row <= kTextRows; ++row) {
    for (int column = 1; column <= kTextColumns; ++column) {
      const FrameCell& cell = frame.At(row, column);
      PutCell(row - 1, column - 1, TerminalCellOf(cell, look_), look_.colours != ColourDepth::kNone,
              cell.blink && blinkHidden);
    }
  }
}

void TerminalPainter::PaintTooSmall() {
  // Word by word, so that no word is split at the right edge; what does not
  // fit below is cut off.
  std::istringstream words(TooSmallMessage(COLS, LINES));
  std::string word;
  int y = 0;
  int x = 0;
  while (words >> word && y < LINES) {
    const int length = static_cast<int>(word.size());
    if (x > 0 && x + 1 + length > COLS) {
      ++y;
      x = 0;
    } else if (x > 0) {
      ++x;
    }
    mvwaddnstr(stdscr, y, x, word.c_str(), COLS - x);
    x += length;
  }
}

void TerminalPainter::SetCursorVisibility(int visibility) {
  if (visibility == cursorVisibility_) return;
  // Terminals without a very visible cursor show the normal one.
  if (curs_set(visibility) == ERR && visibility == 2) curs_set(1);
  cursorVisibility_ = visibility;
}

}  // namespace vornak
