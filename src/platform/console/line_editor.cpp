#include "platform/console/line_editor.h"

#include <algorithm>

#include "host/key_event.h"
#include "platform/console/text_console.h"
#include "platform/graphics/cursor_block.h"
#include "platform/program_end.h"

namespace vornak {
namespace {

bool IsWordCharacter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// The cursor of the graphics mode while it stands: the block drawn into the
// cursor's cell by exclusive-or in the foreground, the whole cell in
// overwrite mode and the lower half in insert mode. Drawing the same block
// again takes it away.
class PixelCursor {
 public:
  explicit PixelCursor(Pc& pc) : pc_(pc) {
    const ConsoleState& console = pc.console();
    drawn_ = console.mode == DisplayMode::kGraphics && console.cursorShown;
    // Past the last column the cursor shows in the last one.
    row_ = console.cursorRow;
    column_ = std::min<int>(console.cursorColumn, kTextColumns);
    lowerHalf_ = console.cursorInsertShape;
    colour_ = static_cast<std::uint8_t>(console.foreground);
    Draw();
  }
  ~PixelCursor() { Draw(); }
  PixelCursor(const PixelCursor&) = delete;
  PixelCursor& operator=(const PixelCursor&) = delete;

 private:
  void Draw() {
    if (drawn_) XorCursorBlock(pc_, row_, column_, lowerHalf_, colour_);
  }

  Pc& pc_;
  bool drawn_;
  int row_;
  int column_;
  bool lowerHalf_;
  std::uint8_t colour_;
};

// The console's cursor column once a character has filled the last one: it
// takes the line end only as the next character is written. A line may start
// there, after a prompt that filled its row, and the editor stands there
// before a character that begins a row, so that writing it wraps and scrolls
// as printing would.
constexpr int kPastLastColumn = kTextColumns + 1;

class LineEditor {
 public:
  explicit LineEditor(Pc& pc)
      : pc_(pc),
        startRow_(pc.console().cursorRow),
        startColumn_(std::min<int>(pc.console().cursorColumn, kPastLastColumn)) {}

  std::string Run() {
    ShowCursor(true);
    for (;;) {
      if (pc_.BreakPending()) BreakEnd();
      const std::optional<KeyPress> key = pc_.keys().Take();
      if (!key) {
        AwaitKey();
        continue;
      }
      if (!Handle(*key)) break;
    }
    ShowCursor(false);
    PlaceCursorAt(position_);
    return line_;
  }

 private:
  // Returns false on Enter.
  bool Handle(KeyPress key) {
    if (key.character != 0) return HandleCharacter(key.character);
    HandleScanCode(key.scanCode);
    return true;
  }

  bool HandleCharacter(std::uint8_t code) {
    switch (code) {
      case control::kEnter:
        return false;
      case control::kEsc:
        Replace(0, line_.size(), {}, 0);
        break;
      case control::kBackspace:
        if (position_ > 0) {
          Replace(position_ - 1, 1, {}, position_ - 1);
        } else if (!line_.empty()) {
          Replace(0, 1, {}, 0);
        }
        break;
      case control::kTab:
        for (std::size_t n = 8 - position_ % 8; n > 0; --n) {
          if (!Type(' ')) break;
        }
        break;
      case control::kCtrlC:
        BreakEnd();
      default:
        // Other control characters have no meaning in a line.
        if (code >= 32) Type(static_cast<char>(code));
        break;
    }
    return true;
  }

  void HandleScanCode(std::uint8_t code) {
    switch (code) {
      case scan::kDelete:
        if (position_ < line_.size()) Replace(position_, 1, {}, position_);
        break;
      case scan::kLeft:
        if (position_ > 0) MoveTo(position_ - 1);
        break;
      case scan::kRight:
        if (position_ < line_.size()) {
          MoveTo(position_ + 1);
        } else {
          Type(' ');
        }
        break;
      case scan::kHome:
        MoveTo(0);
        break;
      case scan::kEnd:
        MoveTo(line_.size());
        break;
      case scan::kCtrlLeft:
        MoveTo(WordBefore());
        break;
      case scan::kCtrlRight:
        MoveTo(WordAfter());
        break;
      case scan::kCtrlEnd:
        Replace(position_, line_.size() - position_, {}, position_);
        break;
      case scan::kInsert:
        insert_ = !insert_;
        ShowCursor(true);
        break;
      case scan::kUp:
      case scan::kDown:
        pc_.host().RingBell();
        break;
      default:
        // Function keys and the rest do nothing here.
        break;
    }
  }

  // A typed character, by the insert flag. False (and the bell) when the
  // line is full.
  bool Type(char c) {
    const bool replaces = !insert_ && position_ < line_.size();
    if (!replaces && line_.size() >= kMaxLineLength) {
      pc_.host().RingBell();
      return false;
    }
    Replace(position_, replaces ? 1 : 0, std::string(1, c), position_ + 1);
    return true;
  }

  std::size_t WordBefore() const {
    std::size_t p = position_;
    while (p > 0 && !IsWordCharacter(line_[p - 1])) --p;
    while (p > 0 && IsWordCharacter(line_[p - 1])) --p;
    return p;
  }

  std::size_t WordAfter() const {
    std::size_t p = position_;
    while (p < line_.size() && IsWordCharacter(line_[p])) ++p;
    while (p < line_.size() && !IsWordCharacter(line_[p])) ++p;
    return p;
  }

  // Replaces `count` characters at `at` by `text`, redraws the line from
  // `at` on (blanking what the line lost) and moves the edit position.
  void Replace(std::size_t at, std::size_t count, const std::string& text, std::size_t newPosition) {
    const std::size_t oldLength = line_.size();
    line_.replace(at, count, text);
    for (std::size_t k = at; k < std::max(oldLength, line_.size()); ++k) {
      FollowScroll(DrawAt(k, k < line_.size() ? line_[k] : ' '));
    }
    MoveTo(newPosition);
  }

  void MoveTo(std::size_t position) {
    position_ = position;
    PlaceCursorAt(position_);
  }

  // Writes `c` as character k of the line and returns the rows the window
  // scrolled up meanwhile: a line end taken at the bottom of the window
  // scrolls it. Characters of a line longer than the window that have
  // scrolled away above it are not written.
  int DrawAt(std::size_t k, char c) {
    const int row = RowOf(k);
    if (row < pc_.console().windowTop) return 0;
    PlaceCursorAt(k);
    WriteCharacter(pc_, static_cast<std::uint8_t>(c));
    return row - pc_.console().cursorRow;
  }

  // The line moves up with the window as it scrolls.
  void FollowScroll(int rowsScrolled) { startRow_ -= rowsScrolled; }

  int Linear(std::size_t k) const { return startColumn_ - 1 + static_cast<int>(k); }
  int RowOf(std::size_t k) const { return startRow_ + Linear(k) / kTextColumns; }

  // The cursor for character k. A character that starts a new row is reached
  // from just past the end of the row before, so that writing it takes the
  // line end (and any scrolling) that printing would.
  void PlaceCursorAt(std::size_t k) {
    ConsoleState& console = pc_.console();
    const int linear = Linear(k);
    if (linear > 0 && linear % kTextColumns == 0) {
      console.cursorRow = static_cast<std::int16_t>(startRow_ + linear / kTextColumns - 1);
      console.cursorColumn = kPastLastColumn;
    } else {
      console.cursorRow = static_cast<std::int16_t>(startRow_ + linear / kTextColumns);
      console.cursorColumn = static_cast<std::int16_t>(linear % kTextColumns + 1);
    }
    pc_.Changed();
  }

  // The graphics-mode cursor is in the pixels, so it stands only while the
  // editor waits: every write, scroll and line end happens with it removed,
  // and it can leave no marks.
  void AwaitKey() {
    const PixelCursor cursor(pc_);
    pc_.Wait(std::nullopt);
  }

  void ShowCursor(bool shown) {
    pc_.console().cursorShown = shown;
    pc_.console().cursorInsertShape = insert_;
    pc_.Changed();
  }

  // "*Break*" goes right after the typed text.
  [[noreturn]] void BreakEnd() {
    position_ = line_.size();
    ShowCursor(false);
    PlaceCursorAt(position_);
    EndByBreak(pc_);
  }

  Pc& pc_;
  std::string line_;
  std::size_t position_ = 0;
  bool insert_ = false;
  int startRow_;
  int startColumn_;
};

}  // namespace

std::string EditLine(Pc& pc) { return LineEditor(pc).Run(); }

}  // namespace vornak
