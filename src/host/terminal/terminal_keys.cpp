/*
 * Turns one curses read into at most one HostEvent, keeping no state between calls. The isKeyCode
 * flag picks the path, DecodeCharacter or DecodeKeyCode, and the number alone could not: 259 is
 * KEY_UP as a key code but the letter U+0103 as a character.
 */
#include "host/terminal/terminal_keys.h"

#include <limits>

#define NCURSES_NOMACROS
#include <curses.h>

#include "host/cp437.h"

namespace vornak {
namespace {

// What a terminal sends for Backspace besides the PC's own code 8.
constexpr std::uint32_t kDel = 127;

std::optional<HostEvent> DecodeCharacter(std::uint32_t character) {
  switch (character) {
    // Line feed counts as Enter too, so Ctrl+J is not reported as code 10.
    case '\n':
    case control::kEnter:
      return kEnterKey;
    case control::kBackspace:
    case kDel:
      return kBackspaceKey;
    case control::kTab:
      return kTabKey;
    case control::kEsc:
      return kEscKey;
    case control::kCtrlC:
      return HostEvent::Of(HostEventKind::kBreak);
    case control::kCtrlZ:
      return std::nullopt;  // the suspend key
    default:
      break;
  }
  // Runs after the switch because Backspace, Tab, Enter and Ctrl+C lie in this range as well and
  // must leave as keys or a break. Ctrl+A passes through as character 1.
  if (character >= control::kCtrlA && character < control::kCtrlZ) {
    return HostEvent::Character(static_cast<std::uint8_t>(character));
  }
  if (character < ' ') return std::nullopt;
  const std::optional<std::uint8_t> code = UnicodeToCp437(static_cast<char32_t>(character));
  if (!code) return std::nullopt;
  return HostEvent::Character(*code);
}

std::optional<HostEvent> DecodeKeyCode(int key, const ExtendedKeyCodes& extended) {
  // KEY_F codes are consecutive, so the distance from KEY_F(1) carries over: KEY_F(3) gives
  // scan::kF1 + 2. F11 and above find no case in the switch.
  if (key >= KEY_F(1) && key <= KEY_F(10))
    return HostEvent::Scan(static_cast<std::uint8_t>(scan::kF1 + (key - KEY_F(1))));
  switch (key) {
    case KEY_ENTER:
      return kEnterKey;
    case KEY_BACKSPACE:
      return kBackspaceKey;
    case KEY_UP:
      return HostEvent::Scan(scan::kUp);
    case KEY_DOWN:
      return HostEvent::Scan(scan::kDown);
    case KEY_LEFT:
      return HostEvent::Scan(scan::kLeft);
    case KEY_RIGHT:
      return HostEvent::Scan(scan::kRight);
    case KEY_HOME:
    case KEY_A1:  // the keypad's 7 (Home) on terminals that tell it apart
      return HostEvent::Scan(scan::kHome);
    case KEY_END:
    case KEY_C1:  // the keypad's 1 (End)
      return HostEvent::Scan(scan::kEnd);
    case KEY_IC:
      return HostEvent::Scan(scan::kInsert);
    case KEY_DC:
      return HostEvent::Scan(scan::kDelete);
    case KEY_PPAGE:
      return HostEvent::Scan(scan::kPageUp);
    case KEY_NPAGE:
      return HostEvent::Scan(scan::kPageDown);
    default:
      break;
  }
  // These codes are known only at run time, so they cannot be case labels. A field left at -1
  // matches nothing, as the caller passes no negative key.
  if (key == extended.ctrlLeft) return HostEvent::Scan(scan::kCtrlLeft);
  if (key == extended.ctrlRight) return HostEvent::Scan(scan::kCtrlRight);
  if (key == extended.ctrlEnd) return HostEvent::Scan(scan::kCtrlEnd);
  return std::nullopt;
}

}  // namespace

std::optional<HostEvent> DecodeCursesInput(const CursesInput& input, const ExtendedKeyCodes& extended) {
  if (!input.isKeyCode) return DecodeCharacter(input.value);
  // Curses key codes, the terminal's own ones included, are ints.
  if (input.value > static_cast<std::uint32_t>(std::numeric_limits<int>::max())) return std::nullopt;
  return DecodeKeyCode(static_cast<int>(input.value), extended);
}

bool IsSuspendKey(const CursesInput& input) { return !input.isKeyCode && input.value == control::kCtrlZ; }

}  // namespace vornak
