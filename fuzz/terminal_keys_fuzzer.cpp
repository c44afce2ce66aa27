// The terminal host's key decoding on any sequence of get_wch results and any
// codes the terminal may have given its Ctrl+arrow keys. Every event must be a
// key or the break; a key always carries a character code or a scan code; a
// printable character stays itself, and any other character comes out as the
// PC code whose glyph shows it.
#include <climits>
#include <cstring>

#define NCURSES_NOMACROS
#include <curses.h>

#include "fuzz_check.h"
#include "host/cp437.h"
#include "host/terminal/terminal_keys.h"

namespace vornak::fuzz {
namespace {

using Bytes = std::span<const std::uint8_t>;

class Reader {
 public:
  explicit Reader(Bytes data) : data_(data) {}
  bool AtEnd() const { return at_ >= data_.size(); }
  std::uint8_t Byte() { return at_ < data_.size() ? data_[at_++] : 0; }
  std::uint32_t Word() {
    std::uint32_t word = 0;
    for (int i = 0; i < 4; ++i) word |= static_cast<std::uint32_t>(Byte()) << (8 * i);
    return word;
  }
  // A curses key code (KEY_MIN and up), one of the codes curses gives the
  // terminal's own keys (past KEY_MAX), none (-1), or any int.
  int KeyCode() {
    const std::uint8_t kind = Byte();
    if (kind < 0xF0) return KEY_MIN + kind;
    if (kind < 0xFE) return KEY_MAX + (kind - 0xF0);
    if (kind == 0xFE) return -1;
    return static_cast<int>(Word());
  }

 private:
  Bytes data_;
  std::size_t at_ = 0;
};

// The key codes that have a fixed meaning before the terminal's own ones.
bool IsFixedKey(int key) {
  if (key >= KEY_F(1) && key <= KEY_F(10)) return true;
  for (const int fixed : {KEY_ENTER, KEY_BACKSPACE, KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT, KEY_HOME, KEY_A1, KEY_END,
                          KEY_C1, KEY_IC, KEY_DC, KEY_PPAGE, KEY_NPAGE}) {
    if (key == fixed) return true;
  }
  return false;
}

void CheckCharacter(std::uint32_t character, const std::optional<HostEvent>& event) {
  if (character == 3) {
    FUZZ_REQUIRE(event && event->kind == HostEventKind::kBreak);
    return;
  }
  if (character == 0 || (character > 27 && character < ' ')) FUZZ_REQUIRE(!event);
  if (!event) return;
  FUZZ_REQUIRE(event->kind == HostEventKind::kKey);
  FUZZ_REQUIRE(event->character != 0);
  if (character >= ' ' && character < 127) FUZZ_REQUIRE(event->character == character && event->scanCode == 0);
  if (character >= 128) {
    FUZZ_REQUIRE(Cp437ToUnicode(event->character) == character);
    FUZZ_REQUIRE(event->scanCode == 0);
  }
}

void CheckKeyCode(int key, const ExtendedKeyCodes& extended, const std::optional<HostEvent>& event) {
  if (!event) {
    FUZZ_REQUIRE(!IsFixedKey(key));
    FUZZ_REQUIRE(key != extended.ctrlLeft && key != extended.ctrlRight && key != extended.ctrlEnd);
    return;
  }
  FUZZ_REQUIRE(event->kind == HostEventKind::kKey);
  FUZZ_REQUIRE(event->scanCode != 0);
  if (IsFixedKey(key)) return;
  const std::uint8_t expected = key == extended.ctrlLeft    ? scan::kCtrlLeft
                                : key == extended.ctrlRight ? scan::kCtrlRight
                                                            : scan::kCtrlEnd;
  FUZZ_REQUIRE(event->character == 0 && event->scanCode == expected);
}

}  // namespace
}  // namespace vornak::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vornak;
  using namespace vornak::fuzz;
  Reader reader(Bytes(data, size));
  ExtendedKeyCodes extended;
  extended.ctrlLeft = reader.KeyCode();
  extended.ctrlRight = reader.KeyCode();
  extended.ctrlEnd = reader.KeyCode();
  while (!reader.AtEnd()) {
    const bool isKeyCode = (reader.Byte() & 1) != 0;
    const std::uint32_t value = isKeyCode ? static_cast<std::uint32_t>(reader.KeyCode()) : reader.Word();
    const std::optional<HostEvent> event = DecodeCursesInput(CursesInput{isKeyCode, value}, extended);
    if (!isKeyCode) {
      CheckCharacter(value, event);
    } else if (value > static_cast<std::uint32_t>(INT_MAX)) {
      FUZZ_REQUIRE(!event);
    } else {
      CheckKeyCode(static_cast<int>(value), extended, event);
    }
  }
  return 0;
}
