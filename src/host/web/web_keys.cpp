/*
 * Sorts one browser key press into at most one PC event or a full-screen toggle, keeping no state
 * between presses. MapWebKey runs its tests in a fixed order and the first match wins: full
 * screen, lone modifiers, function keys, named control keys, then single characters. The helpers
 * answer nullopt for a key that is not theirs, which passes it on; a key that none of them takes
 * leaves the action empty.
 */
#include "host/web/web_keys.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "host/cp437.h"
#include "host/utf8.h"

namespace vornak {
namespace {

struct NamedScan {
  std::string_view key;
  std::uint8_t scanCode;
  std::uint8_t withCtrl;  // 0: the same as without
};

constexpr std::array<NamedScan, 11> kScanKeys = {{
    {"ArrowUp", scan::kUp, 0},
    {"ArrowDown", scan::kDown, 0},
    {"ArrowLeft", scan::kLeft, scan::kCtrlLeft},
    {"ArrowRight", scan::kRight, scan::kCtrlRight},
    {"Home", scan::kHome, 0},
    {"End", scan::kEnd, scan::kCtrlEnd},
    {"PageUp", scan::kPageUp, 0},
    {"PageDown", scan::kPageDown, 0},
    {"Insert", scan::kInsert, 0},
    {"Delete", scan::kDelete, 0},
    {"Del", scan::kDelete, 0},
}};

std::optional<HostEvent> ControlKey(const WebKeyPress& press) {
  if (press.key == "Enter") return kEnterKey;
  if (press.key == "Escape" || press.key == "Esc") return kEscKey;
  if (press.key == "Backspace") return kBackspaceKey;
  if (press.key == "Tab") return press.shift ? HostEvent::Scan(scan::kTab) : kTabKey;
  if (press.key == "Pause" || press.key == "Cancel" || press.key == "Break") return HostEvent::Of(HostEventKind::kBreak);
  for (const NamedScan& named : kScanKeys) {
    if (press.key == named.key) return HostEvent::Scan(press.ctrl && named.withCtrl != 0 ? named.withCtrl : named.scanCode);
  }
  return std::nullopt;
}

std::optional<std::uint8_t> FunctionKeyIndex(std::string_view key) {
  // The length check keeps a plain "F" a letter and limits the number to two digits. "F10" gives
  // index 9; "F12" is read as 12 and refused.
  if (key.size() < 2 || key.size() > 3 || key[0] != 'F') return std::nullopt;
  int number = 0;
  for (const char c : key.substr(1)) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  if (number < 1 || number > 10) return std::nullopt;
  return static_cast<std::uint8_t>(number - 1);
}

bool IsModifierKey(std::string_view key) { return key == "Shift" || key == "Control" || key == "Alt"; }

// One Unicode character, else nothing.
std::optional<char32_t> SingleCharacter(std::string_view key) {
  const Utf8Step step = DecodeUtf8(key);
  // A named key such as "Enter" decodes to "E" with length 1, not 5, so it is not mistaken for a
  // character.
  if (!step.valid || step.length != key.size()) return std::nullopt;
  return step.character;
}

std::optional<HostEvent> CharacterKey(const WebKeyPress& press) {
  const std::optional<char32_t> character = SingleCharacter(press.key);
  if (!character) return std::nullopt;
  // Shift or Caps Lock may deliver "C" instead of "c"; folding the case first makes both the same
  // chord.
  const char32_t lower = *character >= U'A' && *character <= U'Z' ? *character - U'A' + U'a' : *character;
  if ((press.ctrl || press.alt) && lower >= U'a' && lower <= U'z') {
    const auto index = static_cast<std::size_t>(lower - U'a');
    // Must come before the general Ctrl case, which would turn "c" into a control code.
    if (press.ctrl && lower == U'c') return HostEvent::Of(HostEventKind::kBreak);
    if (press.ctrl) return HostEvent::Character(static_cast<std::uint8_t>(control::kCtrlA + index), scan::kLetters[index]);
    return HostEvent::Scan(scan::kLetters[index]);
  }
  // Other chords with Ctrl or Alt are the browser's and the system's.
  if (press.ctrl || press.alt) return std::nullopt;
  const std::optional<std::uint8_t> code = UnicodeToCp437(*character);
  // Codes below 32 would be confused with the control codes 1 to 26 that Ctrl+letter delivers.
  if (!code || *code < 32) return std::nullopt;
  return HostEvent::Character(*code);
}

}  // namespace

WebKeyAction MapWebKey(const WebKeyPress& press) {
  WebKeyAction action;
  // Tested first because ControlKey ignores Alt and would return a plain Enter.
  if ((press.key == "Enter" && press.alt) || press.key == "F11") {
    action.toggleFullScreen = true;
    return action;
  }
  if (IsModifierKey(press.key)) {
    if (!press.repeat) action.event = HostEvent::Of(HostEventKind::kModifier);
    return action;
  }
  if (const std::optional<std::uint8_t> function = FunctionKeyIndex(press.key)) {
    action.event = HostEvent::Scan(static_cast<std::uint8_t>(scan::kF1 + *function));
    return action;
  }
  action.event = ControlKey(press);
  if (!action.event) action.event = CharacterKey(press);
  return action;
}

}  // namespace vornak
